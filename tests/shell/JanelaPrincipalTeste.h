#pragma once
// Tests of the main window on one private installation per suite: every
// message box recorded, the globals a window changes reset around each test,
// and the window opened on a data module of its own.

#include "AmbienteShell.h"
#include "PrincipalFalso.h"

#include "platform/ui/MessageRecorder.h"
#include "shell/BaseDados.h"
#include "shell/FrmPrincipalW284.h"
#include "shell/Handshake.h"
#include "shell/RegistroFormularios.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

// `Suite` gives each suite an installation of its own.
template <typename Suite>
class JanelaPrincipalTeste : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { amb = new AmbienteShell(); }
    static void TearDownTestSuite()
    {
        delete amb;
        amb = nullptr;
    }

    void SetUp() override
    {
        gravador = std::make_shared<w284::ui::MessageRecorder>();
        escopo = std::make_unique<w284::ui::ScopedMessageSink>(gravador);
        FinalizacaoSolicitada = false;
        EntidadeSelecionada.clear();
        NomeEntidadeSelecionada.clear();
        formularios::LIMPA_REGISTRO();
    }

    void TearDown() override
    {
        janela.reset();
        tdm.reset();
        escopo.reset();
        handshake::LIMPA_USUARIO_HANDSHAKE();
        formularios::LIMPA_REGISTRO();
    }

    // The demo's executive of São Paulo chosen, the chamber panel shown.
    static void entidadePadrao()
    {
        amb->executa({QStringLiteral("UPDATE CADCLI SET EST = 'SP', EMPRESA = 1"),
                      QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2 WHERE EMPRESA = 2"),
                      QStringLiteral("UPDATE TABEMPRESA SET TIPO = 1 WHERE EMPRESA = 1")});
        amb->escreveCamara(QStringLiteral("0"));
    }

    // The main window as the family module starts it; `mostra` false leaves
    // it hidden (one the handshake refused is never shown).
    TFrmPrincipalW284 &abrePrincipal(std::shared_ptr<PrincipalFalso> modulo = std::make_shared<PrincipalFalso>(),
                                     bool mostra = true)
    {
        janela.reset();
        tdm.reset();
        tdm = std::make_unique<Tdm>();
        janela = std::make_unique<TFrmPrincipalW284>(
            QStringList{QStringLiteral("W284"), QStringLiteral("ZORV8"), QStringLiteral("ADMIN")}, std::move(modulo));
        if (mostra)
            janela->show();
        return *janela;
    }

    static inline AmbienteShell *amb = nullptr;
    std::shared_ptr<w284::ui::MessageRecorder> gravador;
    std::unique_ptr<w284::ui::ScopedMessageSink> escopo;
    std::unique_ptr<Tdm> tdm;
    std::unique_ptr<TFrmPrincipalW284> janela;
};
