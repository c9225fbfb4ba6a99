#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <typeinfo>

namespace host::ui {

class Dialog;

enum class MessageIcon { None, Error, Information, Question, Warning };
enum class MessageButtons { Ok, YesNo };

// What a message box was asked to show; tests read these back.
struct MessageRecord {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

enum class PickerKind { OpenFiles, SaveFile, Folder, Print };

struct PickerRecord {
    PickerKind kind = PickerKind::OpenFiles;
    QString title;
    QString filter;
    QString initialFolder;
};

// Tests never block on a modal run. Once a test has enabled the script, every
// modal run (dialog, message box, question, picker) takes the next answer
// queued for it; a run that nothing answers is reported through the failure
// handler with the window's class and caption, and ends as cancelled.
class ModalScript {
public:
    using FailureHandler = std::function<void(const QString& what)>;
    using DialogAction = std::function<void(Dialog&)>;

    static void enable(FailureHandler onUnanswered);
    static void disable();
    static bool enabled();

    // The next modal run of a dialog of class T gets this action once its
    // OnInitDialog has run. The action may read and set its state, press its
    // controls and end it; a dialog that is still open afterwards ends as cancelled.
    template <class T> static void expect(std::function<void(T&)> action) {
        expectDialog(
            typeid(T).name(), [action](Dialog& d) { action(dynamic_cast<T&>(d)); },
            [](Dialog* d) { return dynamic_cast<T*>(d) != nullptr; });
    }
    static void expectDialog(const char* typeName, DialogAction action,
                             std::function<bool(Dialog*)> matches);

    // The next message box or question answers with this result (IDOK, IDYES, IDNO).
    static void answerMessage(int result);
    // The next file or folder picker answers with these Windows paths (empty: cancelled).
    static void answerPicker(const QStringList& paths);

    // What was shown, in order.
    static const std::vector<MessageRecord>& messages();
    static const std::vector<PickerRecord>& pickers();
    static void clearRecords();
    // Answers queued that no run has taken yet.
    static int pendingAnswers();

    // Used by the host's own modal runs.
    static bool runDialog(Dialog& dialog); // false: nothing scripted for it
    static int takeMessageAnswer(const MessageRecord& record, bool* answered);
    static QStringList takePickerAnswer(const PickerRecord& record, bool* answered);
    static void reportUnanswered(const QString& what);
};

} // namespace host::ui
