/*
 * Raises messages through helpers such as MENSAGEM, confirma and aviso, then checks what a
 * MessageRecorder kept of them and what it answered. A ScopedMessageSink puts a recorder in place
 * until the scope ends, so the tests that raise messages install one first and read it afterwards.
 * The recorder is shared by pointer, which lets a test inspect it while the sink still holds it.
 * The last test raises nothing and only checks how button flags are ordered and turned into
 * results.
 */
#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <barrier>
#include <thread>

using namespace w284::ui;

TEST(Messages, CaptionFollowsTheKindWhenEmpty)
{
    auto rec = std::make_shared<MessageRecorder>();
    ScopedMessageSink scope(rec);
    // Kind 4 has no fixed caption and falls back on the application name, so the name has to be
    // set before the loop.
    QCoreApplication::setApplicationName(QStringLiteral("LC 101 - Portária 637"));

    struct Case { int kind; const char *caption; const char *expected; };
    const Case cases[] = {
        {0, "", "Atenção"},     {1, "", "Erro"},          {2, "", "Informação"},
        {3, "", "Confirmação"}, {4, "", "LC 101 - Portária 637"},
        {1, "Erro na Base de Dados", "Erro na Base de Dados"},
    };
    for (const Case &c : cases) {
        // The lone carriage return must reach the sink as it stands; the recorded text is compared
        // with it unconverted.
        MENSAGEM(QStringLiteral("texto\rsegunda linha"), c.kind, mbOK, QString::fromUtf8(c.caption));
        EXPECT_EQ(rec->last().caption, QString::fromUtf8(c.expected));
        EXPECT_EQ(int(rec->last().kind), c.kind);
        EXPECT_EQ(rec->last().text, QStringLiteral("texto\rsegunda linha"));
    }
    EXPECT_EQ(rec->count(), std::size(cases));
}

TEST(Messages, RecorderAnswersPresetResultsThenTheDefaultButton)
{
    auto rec = std::make_shared<MessageRecorder>();
    ScopedMessageSink scope(rec);

    EXPECT_FALSE(confirma(QStringLiteral("Deseja publicar?"))); // default No
    EXPECT_EQ(rec->last().kind, MessageKind::Confirmacao);
    EXPECT_EQ(rec->last().caption, QStringLiteral("Confirmação"));
    EXPECT_EQ(rec->last().buttonCaptions, (QStringList{QStringLiteral("&Sim"), QStringLiteral("&Não")}));
    EXPECT_EQ(rec->last().defaultButton, mrNo);

    // The preset answers one question only: the message() call further down gets its own first
    // button, mrOk, and not a leftover mrYes.
    rec->answerNext(mrYes);
    EXPECT_TRUE(confirma(QStringLiteral("Deseja publicar?")));

    EXPECT_EQ(message(MessageKind::Atencao, QStringLiteral("x"), mbOK | mbCancel), mrOk); // first button
    // The last argument makes Cancel the default, so the answer is mrCancel although mbYes comes
    // first. The custom caption is longer than a button allows and is cut to its first 20
    // characters.
    const int r = MENSAGEM(QStringLiteral("x"), 3, mbYes | mbNo | mbCancel, QStringLiteral("Atenção"),
                           {QStringLiteral("Um texto longo demais para um botão")}, 0, mrCancel);
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(rec->last().buttonCaptions.front().size(), 20);

    aviso(QStringLiteral("a"));
    erro(QStringLiteral("b"));
    informacao(QStringLiteral("c"), QStringLiteral("Exportação de Arquivos"));
    // The recorder has earlier messages from this test, so only the last three texts are compared,
    // in the order they were raised.
    EXPECT_EQ(rec->texts().mid(rec->texts().size() - 3),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(rec->last().caption, QStringLiteral("Exportação de Arquivos"));
}

TEST(Messages, ScopedSinkRestoresThePreviousOne)
{
    auto outer = std::make_shared<MessageRecorder>();
    ScopedMessageSink a(outer);
    {
        auto inner = std::make_shared<MessageRecorder>();
        ScopedMessageSink b(inner);
        aviso(QStringLiteral("dentro"));
        EXPECT_EQ(inner->count(), 1u);
    }
    // The inner scope has ended, so this message goes to the outer recorder, whose count of 1 also
    // proves that "dentro" never reached it.
    aviso(QStringLiteral("fora"));
    EXPECT_EQ(outer->count(), 1u);
    EXPECT_EQ(outer->last().text, QStringLiteral("fora"));
}

// Runs on threads of their own record their own messages: each thread's
// scoped sink gets that thread's messages only, whatever the other threads
// install or raise meanwhile, and a thread without one reaches the program's.
TEST(Messages, ScopedSinksBelongToTheirThread)
{
    auto programa = std::make_shared<MessageRecorder>();
    // The previous program-wide sink is kept and put back at the end, since setMessageSink has no
    // scope to undo it for later tests.
    auto antes = setMessageSink(programa);
    auto principal = std::make_shared<MessageRecorder>();
    {
        ScopedMessageSink scope(principal);
        constexpr int kLinhas = 3, kMensagens = 50;
        std::vector<std::shared_ptr<MessageRecorder>> gravadores;
        for (int i = 0; i < kLinhas; ++i)
            gravadores.push_back(std::make_shared<MessageRecorder>());
        // Every thread has its sink installed before any raises a message.
        std::barrier todas(kLinhas + 1);
        std::vector<std::thread> linhas;
        for (int i = 0; i < kLinhas; ++i)
            linhas.emplace_back([&, i] {
                // The sink is installed inside the thread's own function because it belongs to the
                // thread that creates it.
                ScopedMessageSink propria(gravadores[i]);
                todas.arrive_and_wait();
                for (int n = 0; n < kMensagens; ++n)
                    aviso(QStringLiteral("%1:%2").arg(i).arg(n));
            });
        std::thread semEscopo([&] {
            todas.arrive_and_wait();
            aviso(QStringLiteral("sem escopo"));
        });
        // The main thread is the fourth party at the barrier but never arrives; semEscopo does so
        // in its place. This message may therefore come before, during or after the others.
        aviso(QStringLiteral("principal"));
        for (std::thread &t : linhas)
            t.join();
        semEscopo.join();
        // Joining comes first, so the recorders are read when no thread writes to them. Equal
        // lists prove order as well as content: "0:0" to "0:49" for the first thread, with nothing
        // from another.
        for (int i = 0; i < kLinhas; ++i) {
            QStringList esperadas;
            for (int n = 0; n < kMensagens; ++n)
                esperadas << QStringLiteral("%1:%2").arg(i).arg(n);
            EXPECT_EQ(gravadores[i]->texts(), esperadas);
        }
    }
    EXPECT_EQ(principal->texts(), QStringList{QStringLiteral("principal")});
    EXPECT_EQ(programa->texts(), QStringList{QStringLiteral("sem escopo")});
    setMessageSink(antes);
}

TEST(Messages, ButtonsAreCreatedInTheFamilyOrder)
{
    // The flags are given with Cancel first, yet the buttons come out as Yes, No, Cancel: the
    // order is fixed and not the caller's.
    EXPECT_EQ(buttonsInOrder(mbCancel | mbYes | mbNo), (QList<Button>{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(resultOf(mbIgnore), mrIgnore);
}
