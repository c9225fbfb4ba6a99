/*
 * Keeps the script that stands in for the user while tests run modal windows. A test enables it
 * and queues answers; the host's modal runs then take them through runDialog, takeMessageAnswer
 * and takePickerAnswer, and call reportUnanswered when a queue has nothing for them. Dialogs,
 * messages and pickers have separate queues, so order is kept within a kind but not between kinds.
 * All of it lives in one shared State.
 */
#include "ModalScript.h"

#include "Dialog.h"

#include <deque>

namespace host::ui {

namespace {

struct DialogEntry {
    QString typeName;
    ModalScript::DialogAction action;
    std::function<bool(Dialog*)> matches;
};

struct State {
    bool enabled = false;
    ModalScript::FailureHandler onUnanswered;
    std::deque<DialogEntry> dialogs;
    std::deque<int> messageAnswers;
    std::deque<QStringList> pickerAnswers;
    std::vector<MessageRecord> messages;
    std::vector<PickerRecord> pickers;
};

State& state() {
    static State s;
    return s;
}

} // namespace

void ModalScript::enable(FailureHandler onUnanswered) {
    State& s = state();
    // Starting from a fresh State drops answers and records left by an earlier test, so enable
    // must come before any answer is queued.
    s = State();
    s.enabled = true;
    s.onUnanswered = std::move(onUnanswered);
}

void ModalScript::disable() {
    state() = State();
}

bool ModalScript::enabled() {
    return state().enabled;
}

void ModalScript::expectDialog(const char* typeName, DialogAction action,
                               std::function<bool(Dialog*)> matches) {
    state().dialogs.push_back(
        {QString::fromLatin1(typeName), std::move(action), std::move(matches)});
}

void ModalScript::answerMessage(int result) {
    state().messageAnswers.push_back(result);
}

void ModalScript::answerPicker(const QStringList& paths) {
    state().pickerAnswers.push_back(paths);
}

// The reference is to the live list: later runs add to it, and enable, disable and clearRecords
// empty it.
const std::vector<MessageRecord>& ModalScript::messages() {
    return state().messages;
}
const std::vector<PickerRecord>& ModalScript::pickers() {
    return state().pickers;
}

// Queued answers stay; only what was shown is forgotten.
void ModalScript::clearRecords() {
    state().messages.clear();
    state().pickers.clear();
}

int ModalScript::pendingAnswers() {
    const State& s = state();
    return int(s.dialogs.size() + s.messageAnswers.size() + s.pickerAnswers.size());
}

bool ModalScript::runDialog(Dialog& dialog) {
    State& s = state();
    // The first matching entry is taken, not just the front one, so an entry for another dialog
    // class does not block this one.
    for (auto it = s.dialogs.begin(); it != s.dialogs.end(); ++it) {
        if (it->matches(&dialog)) {
            // The action is moved out and its entry erased before it runs, since it may open
            // another dialog or queue more answers, which would change the deque and invalidate
            // the iterator.
            DialogAction action = std::move(it->action);
            s.dialogs.erase(it);
            action(dialog);
            return true;
        }
    }
    return false;
}

int ModalScript::takeMessageAnswer(const MessageRecord& record, bool* answered) {
    State& s = state();
    // Recorded before the queue is looked at, so an unanswered run also shows up in messages().
    s.messages.push_back(record);
    if (s.messageAnswers.empty()) {
        *answered = false;
        return 0;
    }
    *answered = true;
    int answer = s.messageAnswers.front();
    s.messageAnswers.pop_front();
    return answer;
}

QStringList ModalScript::takePickerAnswer(const PickerRecord& record, bool* answered) {
    State& s = state();
    s.pickers.push_back(record);
    // An empty queue is unanswered, while a queued empty list is an answer meaning cancelled; only
    // the flag tells them apart.
    if (s.pickerAnswers.empty()) {
        *answered = false;
        return {};
    }
    *answered = true;
    QStringList answer = s.pickerAnswers.front();
    s.pickerAnswers.pop_front();
    return answer;
}

void ModalScript::reportUnanswered(const QString& what) {
    State& s = state();
    if (s.onUnanswered)
        s.onUnanswered(QStringLiteral("modal run left unanswered: ") + what);
}

} // namespace host::ui
