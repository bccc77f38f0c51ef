#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace w284::ui;

TEST(Messages, CaptionFollowsTheKindWhenEmpty)
{
    auto rec = std::make_shared<MessageRecorder>();
    ScopedMessageSink scope(rec);
    QCoreApplication::setApplicationName(QStringLiteral("LC 101 - Portária 637"));

    struct Case { int kind; const char *caption; const char *expected; };
    const Case cases[] = {
        {0, "", "Atenção"},     {1, "", "Erro"},          {2, "", "Informação"},
        {3, "", "Confirmação"}, {4, "", "LC 101 - Portária 637"},
        {1, "Erro na Base de Dados", "Erro na Base de Dados"},
    };
    for (const Case &c : cases) {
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

    rec->answerNext(mrYes);
    EXPECT_TRUE(confirma(QStringLiteral("Deseja publicar?")));

    EXPECT_EQ(message(MessageKind::Atencao, QStringLiteral("x"), mbOK | mbCancel), mrOk); // first button
    const int r = MENSAGEM(QStringLiteral("x"), 3, mbYes | mbNo | mbCancel, QStringLiteral("Atenção"),
                           {QStringLiteral("Um texto longo demais para um botão")}, 0, mrCancel);
    EXPECT_EQ(r, mrCancel);
    EXPECT_EQ(rec->last().buttonCaptions.front().size(), 20);

    aviso(QStringLiteral("a"));
    erro(QStringLiteral("b"));
    informacao(QStringLiteral("c"), QStringLiteral("Exportação de Arquivos"));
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
    aviso(QStringLiteral("fora"));
    EXPECT_EQ(outer->count(), 1u);
    EXPECT_EQ(outer->last().text, QStringLiteral("fora"));
}

TEST(Messages, ButtonsAreCreatedInTheFamilyOrder)
{
    EXPECT_EQ(buttonsInOrder(mbCancel | mbYes | mbNo), (QList<Button>{mbYes, mbNo, mbCancel}));
    EXPECT_EQ(resultOf(mbIgnore), mrIgnore);
}
