/*
 * Checks a Qt style that draws controls, menus and status bars in colours from one palette. A look
 * reaches controls in two ways: by an InitControls or InitMenus call on a form, or by itself when
 * a widget is shown while the look is active. A control whose Tag equals a nonzero skip tag is
 * left out, together with what it contains. Painting is checked by reading single pixels of an
 * image. The palette is shared by every look, so a test that changes it has to reset it for the
 * tests after it.
 */
#include "shell/look/EXPStyle.h"
#include "shell/look/XPPalette.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QLabel>
#include <QMainWindow>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyleOptionMenuItem>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

TEST(XPLook, PrimitivesFollowTheirFormulas)
{
    EXPECT_EQ(xplook::Blend(QColor(0, 0, 0), QColor(200, 100, 50), 50), QColor(100, 50, 25));
    // The number is the second colour's share in percent: 200 keeps 67% and gives 134, and 50
    // gives 33.5, rounded to 34.
    EXPECT_EQ(xplook::Blend(QColor(200, 100, 50), QColor(0, 0, 0), 33), QColor(134, 67, 34));
    EXPECT_EQ(xplook::gradientBand(Qt::white, Qt::black, 0), QColor(Qt::white));
    EXPECT_EQ(xplook::gradientBand(Qt::white, Qt::black, 255), QColor(Qt::black));
    EXPECT_EQ(xplook::gradientBand(QColor(0, 0, 0), QColor(255, 0, 0), 128), QColor(128, 0, 0));

    const auto down = xplook::chevron(QRect(0, 0, 10, 10), 1, 0);
    ASSERT_EQ(down.size(), 3u);
    EXPECT_EQ(down[0], QPolygon({QPoint(3, 4), QPoint(5, 6), QPoint(8, 3)}));
    // The third polygon is wider than the first: its arms span x 1 to 10 in place of 3 to 8, and
    // its tip sits at y 8, not 6.
    EXPECT_EQ(down[2], QPolygon({QPoint(1, 4), QPoint(5, 8), QPoint(10, 3)}));
    const auto left = xplook::chevron(QRect(0, 0, 10, 10), 0, 3);
    EXPECT_EQ(left[0], QPolygon({QPoint(6, 4), QPoint(5, 5), QPoint(7, 7)}));
}

TEST(XPLook, ChangeColorTakesOnlyKnownKeys)
{
    EXPECT_EQ(xplook::color(QStringLiteral("clEditBorder")), QColor(117, 157, 195));
    xplook::ChangeColor(QStringLiteral("cleditborder"), Qt::red);   // exact keys only
    xplook::ChangeColor(QStringLiteral("clSortArrow"), Qt::red);    // not changeable
    EXPECT_EQ(xplook::color(QStringLiteral("clEditBorder")), QColor(117, 157, 195));
    EXPECT_EQ(xplook::sortArrowColor(), QColor(100, 161, 201));
    EXPECT_EQ(xplook::colorKeys().size(), 30);
    xplook::ChangeColor(QStringLiteral("clEditBorder"), QColor(1, 2, 3));
    EXPECT_EQ(xplook::color(QStringLiteral("clEditBorder")), QColor(1, 2, 3));
    xplook::resetPalette();
    EXPECT_EQ(xplook::color(QStringLiteral("clEditBorder")), QColor(117, 157, 195));
}

TEST(XPLook, SkipTagControlsKeepTheNativeLook)
{
    QWidget form;
    auto *styledBtn = new QPushButton(QStringLiteral("OK"), &form);
    auto *nativeBtn = new QPushButton(QStringLiteral("Ajuda"), &form);
    nativeBtn->setProperty("Tag", 99);
    auto *panel = new QFrame(&form);
    panel->setProperty("Tag", 99);
    auto *inner = new QLineEdit(panel);
    auto *edit = new QLineEdit(&form);

    {
        TEvXPStyle look;
        // The skip tag has to be set before InitControls walks the form.
        look.setSkipTag(99);
        look.InitControls(&form);
        EXPECT_TRUE(look.isStyled(styledBtn));
        EXPECT_TRUE(look.isStyled(edit));
        EXPECT_FALSE(look.isStyled(nativeBtn));
        EXPECT_FALSE(look.isStyled(panel));
        EXPECT_FALSE(look.isStyled(inner));  // inside a skipped panel
        look.InitControls(&form);             // twice: nothing changes
        EXPECT_TRUE(look.isStyled(styledBtn));

        // With SkipTag 0 nothing is skipped, Tag 0 controls included.
        TEvXPStyle all;
        auto *zero = new QCheckBox(QStringLiteral("x"), &form);
        zero->setProperty("Tag", 0);
        all.InitControls(&form);
        EXPECT_TRUE(all.isStyled(zero));
        // inner is styled now, since its panel's Tag of 99 means nothing to a look whose skip tag
        // is 0.
        EXPECT_TRUE(all.isStyled(inner));
    }
    // The looks are gone: every control is back on the application's style.
    EXPECT_EQ(styledBtn->style(), QApplication::style());
    EXPECT_EQ(inner->style(), QApplication::style());
}

TEST(XPLook, FormsShownLaterGetTheLook)
{
    TEvXPStyle look;
    look.setSkipTag(99);
    QWidget later;
    auto *btn = new QPushButton(QStringLiteral("OK"), &later);
    later.show();
    // InitControls isn't called here: the look, which has to exist before the window is shown,
    // notices the showing and styles the window and its child.
    EXPECT_TRUE(look.isStyled(&later));
    EXPECT_TRUE(look.isStyled(btn));
    auto *added = new QLineEdit(&later);
    added->show();
    EXPECT_TRUE(look.isStyled(added));

    QWidget skipped;
    skipped.setProperty("Tag", 99);
    skipped.show();
    EXPECT_FALSE(look.isStyled(&skipped));

    look.setActive(false);
    QWidget whileOff;
    whileOff.show();
    EXPECT_FALSE(look.isStyled(&whileOff));
}

TEST(XPLook, EditBorderIsPaintedInThePaletteColour)
{
    QWidget form;
    form.resize(200, 60);
    auto *styled = new QLineEdit(&form);
    styled->setGeometry(5, 5, 80, 22);
    auto *native = new QLineEdit(&form);
    native->setGeometry(100, 5, 80, 22);
    native->setProperty("Tag", 99);
    TEvXPStyle look;
    look.setSkipTag(99);
    look.InitControls(&form);
    // grab() paints the widget although the form was never shown. Column 0 at half height lies on
    // the left border, clear of the corners.
    const QImage a = styled->grab().toImage();
    EXPECT_EQ(QColor(a.pixel(0, a.height() / 2)), QColor(117, 157, 195));
    const QImage b = native->grab().toImage();
    EXPECT_NE(QColor(b.pixel(0, b.height() / 2)), QColor(117, 157, 195));

    TEvXPStyle::ChangeColor(QStringLiteral("clEditBorder"), QColor(200, 0, 0));
    // The palette is read at paint time, so the new colour shows without another InitControls.
    const QImage c = styled->grab().toImage();
    EXPECT_EQ(QColor(c.pixel(0, c.height() / 2)), QColor(200, 0, 0));
    xplook::resetPalette();
}

TEST(XPLook, MenuItemsAreWiderAndDrawnOnWhite)
{
    QWidget form;
    auto *menu = new QMenu(&form);
    QAction *act = menu->addAction(QStringLiteral("Imprimir"));
    act->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    // Measured before InitMenus, because afterwards the menu reports its widened size.
    const int nativeWidth = menu->sizeHint().width();
    TEvXPStyle look;
    look.InitMenus(&form);
    ASSERT_TRUE(look.isStyled(menu));
    EXPECT_GE(menu->sizeHint().width(), nativeWidth + 74);

    QStyleOptionMenuItem opt;
    opt.initFrom(menu);
    opt.rect = QRect(0, 0, 200, 24);
    opt.text = QStringLiteral("Imprimir\tCtrl+P");
    opt.menuItemType = QStyleOptionMenuItem::Normal;
    opt.checkType = QStyleOptionMenuItem::NonExclusive;
    opt.checked = true;
    opt.state = QStyle::State_Enabled;
    QImage img(200, 24, QImage::Format_RGB32);
    // Filled with black so that white at x 150 can only come from the style's own painting.
    img.fill(Qt::black);
    {
        // The block ends the painter, so its drawing is complete before the pixels are read.
        QPainter p(&img);
        look.drawControl(QStyle::CE_MenuItem, &opt, &p, menu);
    }
    EXPECT_EQ(QColor(img.pixel(150, 1)), QColor(Qt::white));               // text area
    EXPECT_EQ(QColor(img.pixel(5, 12)), QColor(255, 192, 111));           // check box fill
    EXPECT_EQ(QColor(img.pixel(3, 3)), QColor(0, 0, 128));                // its navy outline
}

// The colour of a window's pixel, its children painted.
QColor pixel(QWidget *w, QPoint at)
{
    const QImage img = w->grab().toImage();
    return img.pixelColor(at);
}

TEST(XPLook, StatusBarFadesAtTheTopSeparatesPanelsAndShowsTheGripOnlyWhereTheWindowResizes)
{
    const QColor borda = xplook::color(QStringLiteral("clStatusBarBorder"));
    auto monta = [](QMainWindow &janela) {
        janela.resize(400, 200);
        QStatusBar *barra = janela.statusBar();
        // Enabled on both windows, so a difference in the grip comes from whether the window can
        // be resized.
        barra->setSizeGripEnabled(true);
        for (int i = 0; i < 2; ++i) {
            auto *painel = new QLabel(QStringLiteral("painel"), barra);
            painel->setFixedWidth(80);
            barra->addWidget(painel);
        }
        return barra;
    };
    TEvXPStyle look;
    QMainWindow redimensionavel;
    QStatusBar *barra = monta(redimensionavel);
    look.InitControls(&redimensionavel);
    redimensionavel.show();
    // Lets the layout place the panels and the grip before their positions are read.
    QApplication::processEvents();
    const QColor fundo = barra->palette().color(QPalette::Window);
    const QImage img = barra->grab().toImage();
    EXPECT_EQ(img.pixelColor(200, 0), borda);
    // Row 0 has the pure border colour; rows 1 and 2 move 38% and 76% of the way to the
    // background.
    EXPECT_EQ(img.pixelColor(200, 1), xplook::Blend(borda, fundo, 38));
    EXPECT_EQ(img.pixelColor(200, 2), xplook::Blend(borda, fundo, 76));

    // A separator in the line's colours after the first panel, none after the last.
    const QColor linha = xplook::Blend(borda, fundo, 50);
    // Searches one row at half height, both ends included, because the separator's exact column
    // depends on the layout.
    auto temLinha = [&](int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            if (img.pixelColor(x, img.height() / 2) == linha)
                return true;
        return false;
    };
    const QList<QLabel *> paineis = barra->findChildren<QLabel *>();
    ASSERT_EQ(paineis.size(), 2);
    const QRect p1 = paineis[0]->geometry(), p2 = paineis[1]->geometry();
    EXPECT_TRUE(temLinha(p1.right(), p2.left()));
    // The search stops 30 pixels before the right edge, as the grip's dots have the same mixed
    // colour and would pass for a separator.
    EXPECT_FALSE(temLinha(p2.right(), std::min(img.width() - 30, p2.right() + 8)));

    // The grip's dots on a sizeable window, none on a fixed one.
    auto pontos = [&](QStatusBar *b) {
        // A missing or hidden grip counts as no dots, so either way of leaving it out satisfies
        // the check on the fixed window.
        auto *grip = b->findChild<QSizeGrip *>();
        if (!grip || !grip->isVisible())
            return 0;
        const QImage g = grip->grab().toImage();
        int n = 0;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                n += g.pixelColor(x, y) == xplook::Blend(borda, b->palette().color(QPalette::Window), 50);
        return n;
    };
    EXPECT_GT(pontos(barra), 0);
    QMainWindow fixa;
    QStatusBar *barraFixa = monta(fixa);
    // A fixed size makes the minimum and maximum equal, which is what tells this window apart from
    // the first.
    fixa.setFixedSize(400, 200);
    look.InitControls(&fixa);
    fixa.show();
    QApplication::processEvents();
    EXPECT_EQ(pontos(barraFixa), 0);
}

TEST(XPLook, PageControlFramesItsPagesOnTheFaceColour)
{
    QWidget form;
    form.resize(300, 200);
    auto *paginas = new QTabWidget(&form);
    paginas->setGeometry(10, 10, 280, 180);
    paginas->addTab(new QWidget, QStringLiteral("Receitas"));
    paginas->addTab(new QWidget, QStringLiteral("Despesas"));
    TEvXPStyle look;
    look.InitControls(&form);
    form.show();
    QApplication::processEvents();
    // Image coordinates start at the tab widget's own corner, so its offset of 10 in the form
    // plays no part.
    const QImage img = paginas->grab().toImage();
    // Bottom-left of the page area: the frame, and the face just inside it.
    EXPECT_EQ(img.pixelColor(0, img.height() - 10), xplook::color(QStringLiteral("clPageControlBorder")));
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1), xplook::color(QStringLiteral("clPageControlBorder")));
    // The last row belongs to the frame, and four rows up is already the face, so a thicker frame
    // would fail here.
    EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 5), xplook::color(QStringLiteral("clPageControlFace")));
}

} // namespace
