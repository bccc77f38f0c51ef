/*
 * Turns each message call into a MessageRequest, hands it to the sink in force and returns the
 * modal result. The helpers aviso, erro, informacao and confirma, and the global MENSAGEM, all go
 * through message. A sink installed on the current thread by ScopedMessageSink comes first;
 * otherwise the one shared by the program is used, created at first need.
 */
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <mutex>

namespace w284::ui {

namespace {
// Guards g_sink alone; t_sink belongs to its thread and needs no lock.
std::mutex g_mutex;
std::shared_ptr<MessageSink> g_sink;
// The sink a scope installed on this thread: a run on a thread of its own
// (an export's annexes side by side) keeps its messages to itself.
thread_local std::shared_ptr<MessageSink> t_sink;

// The shared sink is created under the lock, so two threads asking at once get the same one. The
// returned pointer shares ownership.
std::shared_ptr<MessageSink> currentSink()
{
    if (t_sink)
        return t_sink;
    std::lock_guard lock(g_mutex);
    if (!g_sink)
        g_sink = createWidgetMessageSink();
    return g_sink;
}
} // namespace

// The order is fixed here, whatever way the flags were combined: mbNo | mbYes gives Yes, then No.
// Sinks rely on it to match captions and to pick the first button.
QList<Button> buttonsInOrder(Buttons buttons)
{
    static const Button order[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry,
                                   mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose};
    QList<Button> out;
    for (Button b : order)
        if (buttons & b)
            out << b;
    return out;
}

int resultOf(Button button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
    }
    return mrNone;
}

QString kindTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Atencao: return QStringLiteral("Atenção");
    case MessageKind::Erro: return QStringLiteral("Erro");
    case MessageKind::Informacao: return QStringLiteral("Informação");
    case MessageKind::Confirmacao: return QStringLiteral("Confirmação");
    case MessageKind::Personalizada: break;
    }
    return QCoreApplication::applicationName();
}

MessageSink &messageSink()
{
    // The sink outlives the call: setMessageSink keeps ownership shared.
    return *currentSink();
}

// Returns the former sink so the caller can restore it; null if none was set or created yet.
// Passing null makes the next message without a thread sink create the widget sink.
std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink)
{
    std::lock_guard lock(g_mutex);
    std::shared_ptr<MessageSink> previous = g_sink;
    g_sink = std::move(sink);
    return previous;
}

int message(MessageKind kind, const QString &text, Buttons buttons, const QString &caption,
            const QStringList &buttonCaptions, int helpContext, int defaultButton)
{
    MessageRequest r;
    r.kind = kind;
    r.text = text;
    r.caption = caption.isEmpty() ? kindTitle(kind) : caption;
    // A request with no buttons gets OK, so there is always one to answer with.
    r.buttons = buttons ? buttons : Buttons(mbOK);
    for (const QString &c : buttonCaptions)
        r.buttonCaptions << c.left(20);
    r.helpContext = helpContext;
    r.defaultButton = defaultButton;
    // This copy keeps the sink alive until show returns, even if another is set meanwhile. The
    // lock is already released, so a waiting box does not block other threads.
    std::shared_ptr<MessageSink> sink = currentSink();
    return sink->show(r);
}

void aviso(const QString &text, const QString &caption)
{
    message(MessageKind::Atencao, text, mbOK, caption);
}

void erro(const QString &text, const QString &caption)
{
    message(MessageKind::Erro, text, mbOK, caption);
}

void informacao(const QString &text, const QString &caption)
{
    message(MessageKind::Informacao, text, mbOK, caption);
}

// Only mrYes counts as agreement; any other result, such as a box closed without a click, gives
// false.
bool confirma(const QString &text, const QString &caption, bool defaultYes)
{
    return message(MessageKind::Confirmacao, text, mbYes | mbNo, caption,
                   {QStringLiteral("&Sim"), QStringLiteral("&Não")}, 0,
                   defaultYes ? mrYes : mrNo) == mrYes;
}

// The previous sink is kept and put back by the destructor, so scopes may nest. They must end in
// reverse order and on the thread that opened them.
ScopedMessageSink::ScopedMessageSink(std::shared_ptr<MessageSink> sink) : m_previous(std::move(t_sink))
{
    t_sink = std::move(sink);
}

ScopedMessageSink::~ScopedMessageSink()
{
    t_sink = std::move(m_previous);
}

} // namespace w284::ui

int MENSAGEM(const QString &mensagem, int tipo, w284::ui::Buttons botoes, const QString &titulo,
             const QStringList &legendas, int contextoAjuda, int botaoPadrao)
{
    using namespace w284::ui;
    // Types 0 to 4 convert directly; any other, such as 7, becomes Personalizada, whose title is
    // the application's name when titulo is empty.
    const MessageKind kind = (tipo >= 0 && tipo <= 4) ? MessageKind(tipo) : MessageKind::Personalizada;
    return message(kind, mensagem, botoes, titulo, legendas, contextoAjuda, botaoPadrao);
}
