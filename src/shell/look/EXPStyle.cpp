/*
 * Paints Qt widgets in a flat, light look by overriding a proxy style's drawing calls and leaving
 * what it does not draw itself to a base style. A widget comes under the look in styleTree,
 * reached from InitControls for a whole form or from the application-wide event filter when a
 * widget is shown. Qt then calls the draw methods, which pick colours from the option's state
 * flags and hand gradients, frames and ticks to the xplook helpers. m_styled remembers the widgets
 * touched, so that the destructor can detach them.
 */
#include "shell/look/EXPStyle.h"

#include "shell/look/XPPalette.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTabWidget>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>

using namespace xplook;

namespace {

// Looked up by key at each call instead of being cached, so a colour changed through ChangeColor
// shows at the next repaint.
QColor pal(const char *key) { return xplook::color(QLatin1String(key)); }

// These menu and tick colours are constants outside the keyed palette, so ChangeColor does not
// reach them.
const QColor kNavy(0, 0, 128);
const QColor kMenuBlue(135, 173, 228);
const QColor kMenuOrange(255, 212, 151);
const QColor kMenuHighlight(255, 238, 194);
const QColor kMenuSeparator(106, 140, 203);
const QColor kTickGreen(33, 161, 33);

// Makes a new style object by name instead of passing on the application's own one, because
// QProxyStyle takes ownership of the base it is given.
QStyle *makeBaseStyle()
{
    // The controls' native look in this program is the application's style;
    // Fusion when none can be made by name.
    QStyle *s = QStyleFactory::create(QApplication::style() ? QApplication::style()->name() : QStringLiteral("Fusion"));
    // The factory returns null for a name it does not know, for instance that of a custom style
    // class, hence the second attempt.
    return s ? s : QStyleFactory::create(QStringLiteral("Fusion"));
}

// Turns an icon grey for disabled menu items; transparency is kept, so the icon's outline stays
// the same.
QPixmap greyed(const QPixmap &src)
{
    // ARGB32 stores each pixel as one QRgb with colours not multiplied by alpha. The cast of the
    // scan line and the plain averaging below both depend on that.
    QImage img = src.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // The channel average is lightened by 20 and capped at 246: (200, 100, 30) gives 110 +
            // 20 = 130, black becomes 20, and white would be 275 but stops at 246.
            const int g = std::min(246, (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3 + 20);
            line[x] = qRgba(g, g, g, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

TEvXPStyle::TEvXPStyle(QObject *owner) : QProxyStyle(makeBaseStyle())
{
    // With an owner, the style is deleted along with it; without one, the caller has to delete it.
    // The filter installed on the application sees the events of all widgets, which is how later
    // forms are noticed.
    setParent(owner);
    if (qApp)
        qApp->installEventFilter(this);
}

// The list holds guarded pointers, so widgets destroyed earlier read as null and are passed over.
// A widget that has been given another style since is left alone. This happens in the destructor's
// body, while setStyle can still call unpolish on a complete object.
TEvXPStyle::~TEvXPStyle()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // No control may keep a style that no longer exists.
    for (const QPointer<QWidget> &w : std::as_const(m_styled))
        if (w && w->style() == this)
            w->setStyle(nullptr);
}

void TEvXPStyle::setActive(bool on)
{
    // m_active starts as true, so setActive(true) on a new instance returns here without walking
    // the open forms; those need InitControls or a Show event.
    if (on == m_active)
        return;
    // The flag only governs the event filter. InitControls does not look at it and styles a form
    // even while the style is inactive.
    m_active = on;
    if (on)
        for (QWidget *w : QApplication::topLevelWidgets())
            InitControls(w);
}

// Static, because the palette is shared by all instances: it repaints widgets styled by whichever
// TEvXPStyle, not just those in one m_styled list. The xplook:: prefix is needed, as the bare name
// would call this method again.
void TEvXPStyle::ChangeColor(const QString &key, const QColor &c)
{
    xplook::ChangeColor(key, c);
    for (QWidget *w : QApplication::allWidgets())
        if (w->style() && qobject_cast<TEvXPStyle *>(w->style()))
            w->update();
}

bool TEvXPStyle::isSkipped(const QWidget *w) const
{
    if (m_skipTag == 0)
        return false;
    // The walk starts at the widget itself and climbs, so with a skip tag of 7 an untagged button
    // inside a panel tagged 7 is skipped at the second step. parentWidget also leads from a dialog
    // to its parent form, so a tag on that form covers the dialog too.
    for (const QWidget *x = w; x; x = x->parentWidget()) {
        bool ok = false;
        // A missing property or a text that is not a number leaves ok false and cannot match.
        const int tag = x->property("Tag").toInt(&ok);
        if (ok && tag == m_skipTag)
            return true;
    }
    return false;
}

bool TEvXPStyle::isStyled(const QWidget *w) const { return w && w->style() == this; }

void TEvXPStyle::InitControls(QWidget *form)
{
    // The ancestors are checked once here. From then on styleTree goes downwards and needs to test
    // only each widget's own Tag.
    if (form && !isSkipped(form))
        styleTree(form);
}

// Setting a style on a widget does not pass it on to its children, so each one is visited. Running
// it again over a styled form sets nothing twice but still picks up controls added in between.
void TEvXPStyle::styleTree(QWidget *w)
{
    bool ok = false;
    // The order matters: toInt fills ok before the last operand reads it, and a skip tag of 0 ends
    // the test before the property is read.
    if (m_skipTag != 0 && w->property("Tag").toInt(&ok) == m_skipTag && ok)
        return;  // it and everything inside keep the native look
    if (w->style() != this) {
        w->setStyle(this);
        // Entries of deleted widgets have turned null; dropping them here keeps the list from
        // growing as forms come and go.
        m_styled.removeAll(QPointer<QWidget>());
        m_styled.append(w);
    }
    // children() also holds dialogs and menus owned by the widget, so these are styled along with
    // it.
    for (QObject *o : w->children())
        if (o->isWidgetType())
            styleTree(static_cast<QWidget *>(o));
}

bool TEvXPStyle::eventFilter(QObject *watched, QEvent *event)
{
    // Show is caught before the widget handles it, so the look is in place before the first paint.
    // A child control is taken only when its parent already has this style; otherwise a single
    // control in a native form would change alone. The event is never swallowed here.
    if (event->type() == QEvent::Show && watched->isWidgetType() && m_active) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->style() != this && !isSkipped(w)) {
            // A form shown for the first time, or a control added to a styled form.
            if (w->isWindow() || (w->parentWidget() && w->parentWidget()->style() == this))
                styleTree(w);
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

void TEvXPStyle::polish(QWidget *w)
{
    QProxyStyle::polish(w);
    // WA_Hover makes Qt repaint these controls when the mouse enters or leaves. Without it
    // State_MouseOver would not show up in time and the hot frames would lag or be missing.
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
        || qobject_cast<QTabBar *>(w) || qobject_cast<QHeaderView *>(w) || qobject_cast<QMenuBar *>(w))
        w->setAttribute(Qt::WA_Hover, true);
}

void TEvXPStyle::unpolish(QWidget *w) { QProxyStyle::unpolish(w); }

// ---------------------------------------------------------------- painters

static void editBorder(QPainter *p, const QRect &r, const QColor &own)
{
    // Two nested one-pixel rings. The inner one is in the control's own colour and covers what the
    // base style painted there, since combo and spin boxes call this after the base has drawn.
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    p->setPen(pal("clEditBorder"));
    // With a one-pixel pen, drawRect covers one column and one row more than the rectangle's size,
    // so a 100 x 20 area needs a 99 x 19 rectangle to stay inside. The same -1 recurs in the
    // painters below.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(own);
    p->drawRect(r.adjusted(1, 1, -2, -2));
    p->restore();
}

// Face of tool buttons. The fill is chosen by priority: flat and disabled, then pressed, then
// checked, then hovered or raised, and last the window's colour.
void TEvXPStyle::drawButtonFace(const QStyleOption *opt, QPainter *p, const QWidget *, bool flat) const
{
    const QRect r = opt->rect;
    const bool enabled = opt->state & State_Enabled;
    const bool hot = enabled && (opt->state & State_MouseOver);
    const bool pressed = opt->state & State_Sunken;
    const bool down = opt->state & State_On;
    const QColor parent = opt->palette.color(QPalette::Window);
    QColor fill;
    if (flat && !enabled)
        fill = parent;
    else if (pressed)
        fill = Blend(pal("clBtnFaceShadow"), pal("clBtnFaceLight"), 50);
    else if (down)
        fill = pal("clBtnFaceShadow");
    else if (hot || !flat)
        fill = pal("clBtnFaceLight");
    else
        fill = parent;
    QColor border;
    if (!flat)
        border = pal("clBtnBorder");
    else if (!enabled)
        border = parent;
    else if (hot)
        border = pal("clBtnBorder");
    else if (down)
        border = pal("clBtnGrayText");
    else
        border = parent;
    if (fill == parent)
        return;  // the face stays transparent
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(border);
    p->setBrush(fill);
    p->drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
    // A flat button under the mouse gets the inner frame that a raised one has at rest, while a
    // raised one under the mouse moves up to the Hot frame. Pressed and checked buttons get
    // neither.
    if (enabled && !pressed && !down) {
        if ((hot && flat) || (!hot && !flat))
            drawFrameSet(*p, r.adjusted(1, 1, -1, -1), frameSet(Frame::Button));
        else if (hot && !flat)
            drawFrameSet(*p, r.adjusted(1, 1, -1, -1), frameSet(Frame::Hot));
    }
    // The corner colour has to match the border picked above, so these conditions follow the same
    // cases.
    if (!flat || (hot && enabled))
        smoothCorners(*p, r, pal("clBtnBorder"), parent);
    else if (down && flat && enabled)
        smoothCorners(*p, r, pal("clBtnGrayText"), parent);
    p->restore();
}

void TEvXPStyle::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    switch (pe) {
    case PE_PanelLineEdit: {
        p->fillRect(opt->rect, opt->palette.brush(QPalette::Base));
        const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt);
        // A line edit without a frame, such as the one inside a combo or spin box, arrives with
        // line width 0; the outer control then draws the border.
        if (f && f->lineWidth > 0)
            editBorder(p, opt->rect, opt->palette.color(QPalette::Base));
        return;
    }
    case PE_FrameLineEdit:
        editBorder(p, opt->rect, opt->palette.color(QPalette::Base));
        return;
    case PE_PanelButtonCommand: {
        const QRect r = opt->rect;
        const bool hot = (opt->state & State_Enabled) && (opt->state & State_MouseOver);
        const bool pressed = opt->state & State_Sunken;
        const QColor parent = opt->palette.color(QPalette::Window);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->fillRect(r, pressed ? pal("clBtnFaceSilver") : QColor(Qt::white));
        // The gradient covers the lower three quarters at rest and the lower half under the mouse;
        // the part above stays plain. For a button 24 high at top 0, the band starts at 6 and is
        // 18 high, or at 12 and is 12 high when hot.
        const int bandTop = r.top() + (hot && !pressed ? r.height() / 2 : r.height() / 4);
        const QRect band(r.left(), bandTop, r.width(), r.bottom() - bandTop + 1);
        if (pressed)
            verticalGradient(*p, band, pal("clBtnFaceSilver"), Qt::white);
        else
            verticalGradient(*p, band, pal("clBtnFaceLight"), pal("clBtnFaceSilver"));
        p->setPen(pal("clBtnBorder"));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(r.adjusted(0, 0, -1, -1), 4, 4);
        if (!pressed) {
            const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt);
            const bool isDefault = b && (b->features & QStyleOptionButton::DefaultButton);
            const QWidget *focus = QApplication::focusWidget();
            // The default button shows the focus frame while the focus is elsewhere, for example
            // in an edit. As soon as a push button has the focus, only that one keeps the frame,
            // through State_HasFocus.
            const bool focusOnButton = qobject_cast<const QPushButton *>(focus) != nullptr;
            if (hot)
                drawFrameSet(*p, r.adjusted(1, 1, -1, -1), frameSet(Frame::Hot));
            else if ((opt->state & State_HasFocus) || (isDefault && !focusOnButton))
                drawFrameSet(*p, r.adjusted(1, 1, -1, -1), frameSet(Frame::Focus));
        }
        smoothCorners(*p, r, pal("clBtnBorder"), parent);
        p->restore();
        return;
    }
    case PE_PanelButtonTool:
        drawButtonFace(opt, p, w, opt->state & State_AutoRaise);
        return;
    case PE_IndicatorCheckBox: {
        const bool enabled = opt->state & State_Enabled;
        const bool hot = enabled && (opt->state & State_MouseOver);
        const bool pressed = opt->state & State_Sunken;
        // The box is a fixed 13 x 13, centred in whatever rectangle the layout gives, so it is
        // never stretched.
        QRect box(0, 0, 13, 13);
        box.moveCenter(opt->rect.center());
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->fillRect(box, !enabled ? QColor(Qt::white) : pressed ? pal("clBtnFaceShadow") : pal("clBtnFaceLight"));
        p->setPen(enabled ? pal("clCheckBorder") : opt->palette.color(QPalette::Dark));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box.adjusted(0, 0, -1, -1));
        if (enabled) {
            if (hot)
                drawFrameSet(*p, box.adjusted(1, 1, -1, -1), frameSet(Frame::Hot));
            else if (!pressed)
                drawFrameSet(*p, box.adjusted(1, 1, -1, -1), frameSet(Frame::Check));
        }
        // The undecided state is tested before On and shows a 7 x 7 block (13 less 3 on each side)
        // instead of a tick.
        if (opt->state & State_NoChange)
            p->fillRect(box.adjusted(3, 3, -3, -3), hot ? pal("clCheckMark") : pal("clCheckMarkGrayed"));
        else if (opt->state & State_On)
            drawTick(*p, box.adjusted(1, 1, 0, 0), enabled ? kTickGreen : opt->palette.color(QPalette::Dark));
        p->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        // A flat circle at rest, checked, under the mouse, checked under the mouse.
        const bool enabled = opt->state & State_Enabled;
        const bool hot = enabled && (opt->state & State_MouseOver);
        QRect c(0, 0, 13, 13);
        c.moveCenter(opt->rect.center());
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(enabled ? QColor(33, 84, 129) : opt->palette.color(QPalette::Dark), 1));
        QLinearGradient g(c.topLeft(), c.bottomRight());
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, pal("clBtnFaceLight"));
        p->setBrush(enabled ? QBrush(g) : QBrush(Qt::white));
        // An antialiased pen is centred on its path, so the half-pixel inset keeps the one-pixel
        // ring within the 13 x 13 box.
        p->drawEllipse(QRectF(c).adjusted(0.5, 0.5, -0.5, -0.5));
        if (hot) {
            // The pen is 2 wide on a path inset by 2, so the ring covers the space from 1 to 3
            // pixels inside the edge and leaves the outline visible.
            p->setPen(QPen(frameSet(Frame::Hot)[3], 2));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(QRectF(c).adjusted(2, 2, -2, -2));
        }
        if (opt->state & State_On) {
            p->setPen(Qt::NoPen);
            p->setBrush(enabled ? kTickGreen : opt->palette.color(QPalette::Dark));
            p->drawEllipse(QRectF(c).adjusted(4, 4, -4, -4));
        }
        p->restore();
        return;
    }
    case PE_FrameGroupBox: {
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(pal("clGroupBoxBorder"));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(opt->rect.adjusted(0, 0, -1, -1), 6, 6);
        p->restore();
        return;
    }
    case PE_PanelMenu:
    case PE_PanelMenuBar:
        p->fillRect(opt->rect, Qt::white);
        return;
    case PE_FrameMenu: {
        p->save();
        p->setPen(pal("clBtnGrayText"));
        p->setBrush(Qt::NoBrush);
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
    case PE_PanelStatusBar: {
        // Three nested frames fading from the border into the bar; the sides
        // lie outside the bar, so only the top edge shows the fade.
        const QColor bar = opt->palette.color(QPalette::Window);
        const QRect r = opt->rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->fillRect(r, bar);
        p->setBrush(Qt::NoBrush);
        // Widened by 3 on each side: for a bar starting at x = 0 the left edges of the three
        // frames fall at -3, -2 and -1, outside the bar.
        const QRect outer(r.left() - 3, r.top(), r.width() + 6, r.height() + 1);
        for (int i = 0; i < 3; ++i) {
            p->setPen(Blend(pal("clStatusBarBorder"), bar, 38 * i));
            p->drawRect(outer.adjusted(i, i, -i - 1, -i - 1));
        }
        p->restore();
        return;
    }
    case PE_FrameStatusBarItem: {
        // A separator between panels, none after the last.
        if (w && qobject_cast<const QStatusBar *>(w->parentWidget())) {
            // Qt passes the panel's widget as w but paints on the bar, in the bar's coordinates.
            // That is why the siblings are compared by geometry and the height is taken from the
            // bar.
            const QWidget *bar = w->parentWidget();
            bool outroADireita = false;
            for (const QObject *o : bar->children()) {
                const auto *irmao = qobject_cast<const QWidget *>(o);
                // Hidden siblings and the size grip do not count, so the last visible panel ends
                // without a separator even when the grip stands to its right.
                if (irmao && irmao != w && irmao->isVisible() && !qobject_cast<const QSizeGrip *>(irmao)
                    && irmao->geometry().left() > w->geometry().left())
                    outroADireita = true;
            }
            if (!outroADireita)
                return;
            const QRect r = opt->rect;
            const int top = 4, bottom = bar->height() - 3;
            // First wipes the last four columns in the bar's colour, then draws the two-column
            // line in the last two. A bar 23 high gives a line from 4 to 20, 16 pixels long; one
            // lower than 7 gives length 0 through std::max.
            p->fillRect(QRect(r.right() - 3, top, 4, std::max(0, bottom - top)), bar->palette().color(QPalette::Window));
            frame3D(*p, QRect(r.right() - 1, top, 2, std::max(0, bottom - top)),
                    Blend(pal("clStatusBarBorder"), opt->palette.color(QPalette::Window), 50), Qt::white);
            return;
        }
        const QRect r = opt->rect;
        // The same margins, 4 above and 3 below, measured on the item itself when it is not inside
        // a status bar.
        frame3D(*p, QRect(r.right() - 1, r.top() + 4, 2, std::max(0, r.height() - 7)),
                Blend(pal("clStatusBarBorder"), opt->palette.color(QPalette::Window), 50), Qt::white);
        return;
    }
    case PE_FrameTabWidget: {
        // The page area: a plain frame around the page face; the tabs' band
        // above it keeps the parent's colour.
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(pal("clPageControlBorder"));
        p->setBrush(pal("clPageControlFace"));
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
        return;
    }
    case PE_FrameTabBarBase:
        // Returning instead of breaking keeps the base style from drawing its line under the tabs.
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(pe, opt, p, w);
}

void TEvXPStyle::drawMenuItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!mi)
        return;
    const QRect r = opt->rect;
    // The first 24 pixels hold the icon or tick and the rest the caption. The layers are painted
    // from back to front, so the highlight covers the column's gradient and the icon covers a
    // tick.
    const QRect img(r.left(), r.top(), 24, r.height());
    const QRect text(r.left() + 24, r.top(), r.width() - 24, r.height());
    const bool enabled = opt->state & State_Enabled;
    // A separator can be the selected item during keyboard or mouse movement; it is never shown
    // highlighted.
    const bool highlighted = (opt->state & State_Selected) && mi->menuItemType != QStyleOptionMenuItem::Separator;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->fillRect(r, Qt::white);
    horizontalGradient(*p, img, Qt::white, kMenuBlue);
    if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
        p->setPen(kMenuSeparator);
        const int y = r.top() + r.height() / 2;
        p->drawLine(text.left() + 6, y, text.right(), y);
        p->restore();
        return;
    }
    if (highlighted) {
        p->setPen(kNavy);
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
        p->fillRect(r.adjusted(1, 1, -1, -1), kMenuHighlight);
    }
    if (mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked) {
        const QRect box = img.adjusted(3, 3, -3, -3);
        p->setPen(kNavy);
        p->setBrush(highlighted ? QColor(254, 128, 62) : QColor(255, 192, 111));
        p->drawRect(box.adjusted(0, 0, -1, -1));
        QRect t(0, 0, 9, 10);
        t.moveCenter(box.center());
        drawTick(*p, t.adjusted(-1, -2, 0, 0), Qt::black);
    }
    if (!mi->icon.isNull()) {
        QPixmap pm = mi->icon.pixmap(16, 16);
        if (!enabled)
            pm = greyed(pm);
        // The logical size is used, since on a high-density screen the pixmap holds more pixels
        // than the space it takes up.
        QRect ir(QPoint(0, 0), pm.deviceIndependentSize().toSize());
        ir.moveCenter(img.center());
        p->drawPixmap(ir, pm);
    }
    QFont f = mi->font;
    // Set both ways, so an item that is not the default is drawn without bold even if its font has
    // it.
    f.setBold(mi->menuItemType == QStyleOptionMenuItem::DefaultItem);
    p->setFont(f);
    p->setPen(enabled ? opt->palette.color(QPalette::Active, QPalette::Text)
                      : opt->palette.color(QPalette::Disabled, QPalette::Text));
    QString caption = mi->text, shortcut;
    // Qt puts the shortcut behind a tab: "&Open\tCtrl+O" gives the caption "&Open" and the
    // shortcut "Ctrl+O". Without a tab the shortcut stays empty and is not drawn.
    const int tab = caption.indexOf(QLatin1Char('\t'));
    if (tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption = caption.left(tab);
    }
    const QRect area = text.adjusted(6, 0, -6, 0);
    // Only the caption treats "&" as a mnemonic mark; in the shortcut it is a literal character.
    p->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
    if (!shortcut.isEmpty())
        p->drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu)
        drawChevron(*p, QRect(r.right() - 12, r.top(), 10, r.height()), 0, 2, pal("clArrow"));
    p->restore();
}

void TEvXPStyle::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const
{
    switch (ce) {
    case CE_MenuItem:
        drawMenuItem(opt, p, w);
        return;
    case CE_MenuBarEmptyArea:
        p->fillRect(opt->rect, Qt::white);
        return;
    case CE_MenuBarItem: {
        const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        p->fillRect(opt->rect, Qt::white);
        if (mi && (opt->state & State_Selected) && (opt->state & State_Enabled)) {
            // Sunken means the item's menu is open, shown in blue; an item merely pointed at is
            // orange. The gradient starts from a mix of white and that colour.
            const QColor target = (opt->state & State_Sunken) ? kMenuBlue : kMenuOrange;
            p->save();
            p->setPen(kNavy);
            p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
            verticalGradient(*p, opt->rect.adjusted(1, 1, -1, -1), Blend(Qt::white, target, 25), target);
            p->restore();
        }
        if (mi) {
            p->save();
            p->setPen(opt->palette.color((opt->state & State_Enabled) ? QPalette::Active : QPalette::Disabled, QPalette::Text));
            p->drawText(opt->rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, mi->text);
            p->restore();
        }
        return;
    }
    case CE_HeaderSection: {
        const auto *h = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        // A header with a single section reports OnlyOneSection instead of Beginning, so both
        // count as first.
        const bool first = h && (h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::OnlyOneSection);
        drawHeaderCell(*p, opt->rect, opt->state & State_Sunken, opt->state & State_On, !first, true);
        return;
    }
    case CE_TabBarTabShape: {
        const auto *t = qstyleoption_cast<const QStyleOptionTab *>(opt);
        const bool active = opt->state & State_Selected;
        const bool hot = opt->state & State_MouseOver;
        // Tabs that are not selected start 2 pixels lower, so the selected one stands taller. One
        // column is left free on the right for the outline.
        QRect r = opt->rect.adjusted(0, active ? 0 : 2, -1, 0);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(pal("clPageControlTabBorder"));
        p->setBrush(active ? pal("clPageControlFace") : pal("clBtnFaceLight"));
        // Extending the shape 3 pixels downwards pushes its bottom edge and rounded corners past
        // the tab's own rectangle, so the tab looks open towards the page.
        p->drawRoundedRect(r.adjusted(0, 0, 0, 3), 4, 4);
        if (!active)
            drawFrameSet(*p, r.adjusted(1, 1, -1, 1), frameSet(Frame::Tab));
        if (active || hot) {
            const FrameSet hf = frameSet(Frame::Hot);
            // The selected or hovered tab gets a 3-pixel band across its top, which covers the
            // upper corners; only tabs without it need them smoothed. The extra column matches the
            // outline's width.
            const QRect band(r.left(), r.top(), r.width() + 1, 3);
            p->fillRect(band, hf[3]);
            frame3D(*p, band, hf[2], hf[1]);
        } else {
            smoothCorners(*p, r, pal("clPageControlTabBorder"), opt->palette.color(QPalette::Window));
        }
        p->restore();
        (void)t;
        return;
    }
    case CE_SizeGrip: {
        // Six dots in a triangle, only where the window can be resized.
        const QColor bar = opt->palette.color(QPalette::Window);
        const QRect r = opt->rect;
        p->fillRect(r, bar);
        const QWidget *janela = w ? w->window() : nullptr;
        // A window with equal minimum and maximum sizes cannot be resized, and neither can one
        // with the fixed-size dialog hint. Without a widget the answer is no as well, and only the
        // background is filled.
        const bool redimensionavel = janela && janela->minimumSize() != janela->maximumSize()
                                     && !(janela->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        if (!redimensionavel)
            return;
        const QColor sombra = Blend(pal("clStatusBarBorder"), bar, 50);
        for (int linha = 0; linha < 3; ++linha)
            for (int coluna = 0; coluna <= linha; ++coluna) {
                // Rows hold 1, 2 and 3 dots, aligned to the right. The top row lies at bottom - 10
                // with its dot at right - 2; the lowest lies at bottom - 2 with dots at right - 2,
                // - 6 and - 10.
                const int x = r.right() - 2 - 4 * coluna;
                const int y = r.bottom() - 2 - 4 * (2 - linha);
                // The shadow goes first, one pixel up and left, so that the light square painted
                // next covers the pixel where they overlap.
                p->fillRect(QRect(x - 1, y - 1, 2, 2), sombra);
                p->fillRect(QRect(x, y, 2, 2), opt->palette.color(QPalette::Base));
            }
        return;
    }
    case CE_ShapedFrame: {
        const auto *f = qstyleoption_cast<const QStyleOptionFrame *>(opt);
        // Only framed scroll areas such as lists and text boxes get the edit border. Lines and the
        // frames of other widgets go to the base style.
        if (f && qobject_cast<const QAbstractScrollArea *>(w) && f->lineWidth > 0
            && f->frameShape != QFrame::NoFrame && f->frameShape != QFrame::HLine && f->frameShape != QFrame::VLine) {
            editBorder(p, opt->rect, opt->palette.color(QPalette::Base));
            return;
        }
        break;
    }
    case CE_PushButtonLabel:
    case CE_CheckBoxLabel:
    case CE_RadioButtonLabel:
    case CE_ToolButtonLabel: {
        // Disabled check box and radio button labels are left to the base style.
        if (!(opt->state & State_Enabled) && (ce == CE_PushButtonLabel || ce == CE_ToolButtonLabel)) {
            // Disabled captions of buttons in the look's grey.
            std::unique_ptr<QStyleOption> copy;
            if (const auto *b = qstyleoption_cast<const QStyleOptionButton *>(opt))
                copy = std::make_unique<QStyleOptionButton>(*b);
            else if (const auto *tb = qstyleoption_cast<const QStyleOptionToolButton *>(opt))
                copy = std::make_unique<QStyleOptionToolButton>(*tb);
            if (copy) {
                // The option is const and belongs to the caller, so the colour is changed in a
                // copy. The copy keeps the concrete option type, because the base style casts to
                // it to find the caption.
                copy->palette.setColor(QPalette::Disabled, QPalette::ButtonText, pal("clBtnGrayText"));
                QProxyStyle::drawControl(ce, copy.get(), p, w);
                return;
            }
        }
        break;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(ce, opt, p, w);
}

void TEvXPStyle::drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                                    const QWidget *w) const
{
    switch (cc) {
    case CC_ComboBox: {
        // The base paints the whole control first; the border and the arrow button then go over
        // it, so this order cannot be turned round.
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        const auto *cb = qstyleoption_cast<const QStyleOptionComboBox *>(opt);
        if (!cb)
            return;
        if (cb->frame)
            editBorder(p, opt->rect, cb->editable ? opt->palette.color(QPalette::Base) : opt->palette.color(QPalette::Button));
        QRect btn = opt->rect.adjusted(2, 2, -2, -2);
        // The button is as wide as a scroll bar and sits inside the border. For a box 100 wide at
        // x = 0 and an extent of 17, the right edge is 97 and the left one 97 + 1 - 17 = 81.
        btn.setLeft(btn.right() + 1 - proxy()->pixelMetric(PM_ScrollBarExtent, opt, w));
        const bool enabled = opt->state & State_Enabled;
        // A box that cannot be edited lights up wherever the mouse is over it; an editable one
        // only when the mouse is on the arrow.
        const bool hot = enabled && (opt->state & State_MouseOver)
                         && (!cb->editable || (opt->activeSubControls & SC_ComboBoxArrow));
        const bool pressed = opt->state & State_Sunken;
        drawArrowButton(*p, btn, enabled, pressed, hot, 0, 1);
        return;
    }
    case CC_SpinBox: {
        QProxyStyle::drawComplexControl(cc, opt, p, w);
        const auto *sb = qstyleoption_cast<const QStyleOptionSpinBox *>(opt);
        if (!sb)
            return;
        if (sb->frame)
            editBorder(p, opt->rect, opt->palette.color(QPalette::Base));
        if (sb->buttonSymbols == QAbstractSpinBox::NoButtons)
            return;
        const bool enabled = opt->state & State_Enabled;
        // The rectangles are asked of the style itself, so the buttons are drawn where Qt also
        // tests for clicks.
        const QRect up = proxy()->subControlRect(cc, opt, SC_SpinBoxUp, w);
        const QRect down = proxy()->subControlRect(cc, opt, SC_SpinBoxDown, w);
        const bool over = opt->state & State_MouseOver;
        const bool sunken = opt->state & State_Sunken;
        // Each half has its own state: at the maximum the upper one is drawn disabled while the
        // lower one stays enabled, and only the half named in activeSubControls looks pressed or
        // hot.
        drawArrowButton(*p, up, enabled && (sb->stepEnabled & QAbstractSpinBox::StepUpEnabled),
                        sunken && (opt->activeSubControls & SC_SpinBoxUp),
                        over && (opt->activeSubControls & SC_SpinBoxUp), 1, 0);
        drawArrowButton(*p, down, enabled && (sb->stepEnabled & QAbstractSpinBox::StepDownEnabled),
                        sunken && (opt->activeSubControls & SC_SpinBoxDown),
                        over && (opt->activeSubControls & SC_SpinBoxDown), 0, 0);
        return;
    }
    case CC_GroupBox: {
        const auto *gb = qstyleoption_cast<const QStyleOptionGroupBox *>(opt);
        if (!gb)
            break;
        // The frame is drawn here, through the PE_FrameGroupBox case above, and its flag is then
        // removed from the copy; otherwise the base style would draw a second frame. The caption
        // and check box follow on top.
        QStyleOptionGroupBox copy(*gb);
        if (copy.subControls & SC_GroupBoxFrame) {
            const QRect frame = proxy()->subControlRect(cc, opt, SC_GroupBoxFrame, w);
            QStyleOptionFrame fo;
            // Copies the common part, such as state and palette. The rectangle has to be set
            // afterwards, as this assignment overwrites it.
            fo.QStyleOption::operator=(*opt);
            fo.rect = frame;
            proxy()->drawPrimitive(PE_FrameGroupBox, &fo, p, w);
            copy.subControls &= ~SC_GroupBoxFrame;
        }
        // The caption in the look's blue unless the box has a font of its own.
        if (!(w && w->testAttribute(Qt::WA_SetFont)))
            copy.textColor = pal("clGroupBoxTitle");
        QProxyStyle::drawComplexControl(cc, &copy, p, w);
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(cc, opt, p, w);
}

QSize TEvXPStyle::sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size, const QWidget *w) const
{
    QSize s = QProxyStyle::sizeFromContents(ct, opt, size, w);
    // Makes room for the layout of drawMenuItem: a base size of 120 x 20 becomes 194 x 25. Menu
    // bar entries keep the base size, since they have no image column.
    if (ct == CT_MenuItem && !qobject_cast<const QMenuBar *>(w))
        s += QSize(74, 5);  // image column and room for the shortcut
    return s;
}
