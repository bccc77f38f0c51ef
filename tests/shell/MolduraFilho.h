#pragma once
// The main window around the MDI child it opened: while the child shows, its
// frame is maximised, the window's caption names it and its buttons sit in
// the menu bar; once the child closed itself none of that stays, and "Sair"
// ends the program at the first click.

#include "shell/FrmPrincipalW284.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace molduras {

inline bool botoesNoMenu(TFrmPrincipalW284 &w)
{
    const QWidget *canto = w.menuBar()->cornerWidget(Qt::TopRightCorner);
    return canto && canto->isVisible();
}

inline void confereAberta(TFrmPrincipalW284 &w, const QString &legenda)
{
    ASSERT_EQ(w.mdi->subWindowList().size(), 1);
    QMdiSubWindow *moldura = w.mdi->subWindowList().first();
    EXPECT_TRUE(moldura->isVisible());
    EXPECT_TRUE(moldura->isMaximized());
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("[%1]").arg(legenda))) << w.windowTitle().toStdString();
    EXPECT_TRUE(botoesNoMenu(w));
}

inline void confereFechada(TFrmPrincipalW284 &w, const QString &tituloJanela)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.mdi->subWindowList().isEmpty()) << "an empty frame stays";
    EXPECT_EQ(w.filhoAtivo(), nullptr);
    EXPECT_EQ(w.windowTitle().toStdString(), tituloJanela.toStdString());
    EXPECT_FALSE(botoesNoMenu(w)) << "the child's buttons stay in the menu bar";
    w.btnfecharClick();
    EXPECT_FALSE(w.isVisible()) << "\"Sair\" took more than one click";
}

} // namespace molduras
