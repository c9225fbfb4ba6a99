#include "TypedTextLimit.h"

#include <QLineEdit>
#include <QValidator>

namespace host::ui {

namespace {

// An edit asks its validator about every change, a text set by the program
// too, and a validator is told only the text the edit would get. So it
// follows the edit's text length itself (the text changes after it is
// asked), and takes whatever the program sets: the edit counts as modified
// only while the user's changes stand.
class TypedTextLimit final : public QValidator {
public:
    TypedTextLimit(QLineEdit* edit, int limit)
        : QValidator(edit), edit_(edit), limit_(limit), shown_(int(edit->text().size())) {
        QObject::connect(edit, &QLineEdit::textChanged, this,
                         [this](const QString& text) { shown_ = int(text.size()); });
    }

    State validate(QString& input, int&) const override {
        const int length = int(input.size());
        if (!edit_->isModified() || length <= limit_ || length < shown_)
            return Acceptable;
        return Invalid;
    }

private:
    QLineEdit* edit_;
    int limit_;
    int shown_;
};

} // namespace

void limitTypedText(QLineEdit* edit, int limit) {
    edit->setValidator(new TypedTextLimit(edit, limit));
}

} // namespace host::ui
