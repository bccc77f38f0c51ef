/*
 * Answers and stores the messages of an unattended run: the constructor installs Registro as
 * message sink, each request lands in its list with the answer given, and the accessors read or
 * clear that same list.
 */
#include "rreo/frame/InterfaceLote.h"

namespace rreo {

using namespace w284::ui;

class TInterfaceLote::Registro : public MessageSink {
public:
    std::vector<Mensagem> mensagens;

    int show(const MessageRequest &r) override
    {
        int resposta = r.defaultButton;
        // No is tested before Cancel, so a box offering both without a default gets mrNo.
        if (resposta == mrNone) {
            if (r.buttons & mbNo)
                resposta = mrNo;
            else if (r.buttons & mbCancel)
                resposta = mrCancel;
            else {
                // Reached only when neither No nor Cancel is offered; an empty button list counts
                // as mrOk.
                const QList<Button> botoes = buttonsInOrder(r.buttons);
                resposta = botoes.isEmpty() ? int(mrOk) : resultOf(botoes.first());
            }
        }
        mensagens.push_back({r.kind, r.caption, r.text, resposta});
        return resposta;
    }
};

// m_registro is declared before m_sink, so the recorder exists when the sink takes it and outlives
// the sink on destruction.
TInterfaceLote::TInterfaceLote()
    : m_registro(std::make_shared<Registro>()), m_sink(std::make_unique<ScopedMessageSink>(m_registro))
{
}

TInterfaceLote::~TInterfaceLote() = default;

const std::vector<TInterfaceLote::Mensagem> &TInterfaceLote::mensagens() const { return m_registro->mensagens; }

void TInterfaceLote::limpaMensagens() { m_registro->mensagens.clear(); }

QStringList TInterfaceLote::erros() const
{
    QStringList r;
    for (const Mensagem &m : m_registro->mensagens)
        if (m.tipo == MessageKind::Erro)
            r << m.texto;
    return r;
}

QString TInterfaceLote::linha(const Mensagem &m)
{
    QString texto = m.texto;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('[') + m.titulo + QStringLiteral("] ") + texto.simplified();
}

void TInterfaceLote::visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &)
{
    ++visualizacoes;
    ultimoDocumento = std::move(documento);
}

void TInterfaceLote::progresso(int posicao, int total)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (aoProgredir)
        aoProgredir(posicao, total);
}

} // namespace rreo
