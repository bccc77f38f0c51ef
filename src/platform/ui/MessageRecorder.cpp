/*
 * Answers each request from the preset queue, else with its default or first button, and keeps a
 * copy of the request together with that answer.
 */
#include "platform/ui/MessageRecorder.h"

namespace w284::ui {

int MessageRecorder::show(const MessageRequest &request)
{
    int answer;
    // Presets are used up in the order given and are not checked against the buttons offered.
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    } else if (request.defaultButton != mrNone) {
        answer = request.defaultButton;
    } else {
        const QList<Button> order = buttonsInOrder(request.buttons);
        answer = order.isEmpty() ? mrOk : resultOf(order.front());
    }
    m_entries.push_back({request.kind, request.caption, request.text, request.buttons,
                         request.buttonCaptions, request.defaultButton, answer});
    return answer;
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Entry &e : m_entries)
        out << e.text;
    return out;
}

} // namespace w284::ui
