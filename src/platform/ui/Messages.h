#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// Message boxes by kind, behind a sink that the program, tests and headless
// tools choose. This header carries no widget type, so engines and services
// may report through it.
namespace w284::ui {

enum class MessageKind {
    Atencao = 0,      // "Atenção", warning
    Erro = 1,         // "Erro", error
    Informacao = 2,   // "Informação", information
    Confirmacao = 3,  // "Confirmação", question
    Personalizada = 4 // the application's title, no icon
};

// Buttons of a box, combined with |; created in this order.
enum Button : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
    mbClose = 1u << 11,
};
using Buttons = unsigned;

// Modal results, numbered as the family's platform numbers them.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrHelp = 9,
    mrAll = 12,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// The buttons of a set in creation order, and the result each gives.
QList<Button> buttonsInOrder(Buttons buttons);
int resultOf(Button button);

// "Atenção", "Erro", "Informação", "Confirmação"; the application's title for
// Personalizada.
QString kindTitle(MessageKind kind);

struct MessageRequest
{
    MessageKind kind = MessageKind::Atencao;
    QString text;            // line breaks may be "\r", "\r\n" or "\n"
    QString caption;         // already resolved: never empty
    Buttons buttons = mbOK;
    QStringList buttonCaptions; // for the first buttons, in order (at most 20 characters each)
    int helpContext = 0;
    int defaultButton = mrNone; // a modal result
};

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    // Shows the box and returns the modal result of the button chosen.
    virtual int show(const MessageRequest &request) = 0;
};

// The sink in use on the calling thread: the one a ScopedMessageSink of this
// thread installed, else the program's. Until one is set, the program's own
// sink shows a modal box when a widget application runs, and otherwise writes
// the message to the standard error and answers with the default button.
MessageSink &messageSink();
// The program's sink, for every thread without a scoped one; nullptr restores
// the program's own sink. Returns the previous one.
std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink);

// The general form: an empty caption takes the kind's title.
int message(MessageKind kind, const QString &text, Buttons buttons = mbOK,
            const QString &caption = QString(), const QStringList &buttonCaptions = {},
            int helpContext = 0, int defaultButton = mrNone);

void aviso(const QString &text, const QString &caption = QString());      // "Atenção", OK
void erro(const QString &text, const QString &caption = QString());       // "Erro", OK
void informacao(const QString &text, const QString &caption = QString()); // "Informação", OK
// Yes/No with "&Sim" and "&Não"; true on Yes. No is the default unless told.
bool confirma(const QString &text, const QString &caption = QString(), bool defaultYes = false);

// Installs a sink for a scope on the calling thread and restores the previous
// one: messages raised on this thread meanwhile go to it, those of other
// threads do not (each run on a thread of its own records its own).
class ScopedMessageSink
{
public:
    explicit ScopedMessageSink(std::shared_ptr<MessageSink> sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink &) = delete;
    ScopedMessageSink &operator=(const ScopedMessageSink &) = delete;

private:
    std::shared_ptr<MessageSink> m_previous;
};

// Widget sink of the program (defined with the widgets); falls back to the
// standard error when no widget application exists.
std::shared_ptr<MessageSink> createWidgetMessageSink();

} // namespace w284::ui

// The family's name for the general form: kind 0..4 as MessageKind.
int MENSAGEM(const QString &mensagem, int tipo, w284::ui::Buttons botoes, const QString &titulo,
             const QStringList &legendas = {}, int contextoAjuda = 0,
             int botaoPadrao = w284::ui::mrNone);
