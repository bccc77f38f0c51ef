#pragma once

#include "platform/ui/Messages.h"

#include <deque>
#include <vector>

namespace w284::ui {

// A sink that records every box instead of showing it and answers from a
// queue of preset results (tests, headless runs). Without a preset answer it
// returns the default button, else the first button's result.
class MessageRecorder : public MessageSink
{
public:
    struct Entry
    {
        MessageKind kind;
        QString caption;
        QString text;
        Buttons buttons;
        QStringList buttonCaptions;
        int defaultButton;
        int answer;
    };

    int show(const MessageRequest &request) override;

    void answerNext(int modalResult) { m_answers.push_back(modalResult); }
    const std::vector<Entry> &entries() const { return m_entries; }
    std::size_t count() const { return m_entries.size(); }
    const Entry &last() const { return m_entries.back(); }
    QStringList texts() const;
    void clear() { m_entries.clear(); m_answers.clear(); }

private:
    std::vector<Entry> m_entries;
    std::deque<int> m_answers;
};

} // namespace w284::ui
