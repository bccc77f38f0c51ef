#pragma once
// TEvXPStyle: the flat, light look (rounded borders, soft gradients, orange
// mouse-over frames, owner-drawn menus) as a Qt proxy style. One instance
// styles the controls and menus of the forms it is applied to and of every
// top-level form shown later while it is active. A control whose dynamic
// property "Tag" equals SkipTag (when SkipTag is not 0) keeps its native look,
// and so does everything inside it.

#include <QList>
#include <QPointer>
#include <QProxyStyle>

class TEvXPStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit TEvXPStyle(QObject *owner = nullptr);
    ~TEvXPStyle() override;  // gives every styled control its former style back

    bool Active() const { return m_active; }
    // Turning it on styles every top-level form at once; turning it off only
    // stops styling forms shown from then on.
    void setActive(bool on);
    int SkipTag() const { return m_skipTag; }
    void setSkipTag(int tag) { m_skipTag = tag; }

    // Styles the controls inside `form` (recursively) and the form itself.
    void InitControls(QWidget *form);
    // Menus are widgets here; they are styled with the controls. Kept for the
    // callers that name the step.
    void InitMenus(QWidget *form) { InitControls(form); }
    static void ChangeColor(const QString &key, const QColor &c);

    bool isSkipped(const QWidget *w) const;
    bool isStyled(const QWidget *w) const;

    void polish(QWidget *w) override;
    void unpolish(QWidget *w) override;
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w = nullptr) const override;
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w = nullptr) const override;
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w = nullptr) const override;
    QSize sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                           const QWidget *w = nullptr) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void styleTree(QWidget *w);
    void drawButtonFace(const QStyleOption *opt, QPainter *p, const QWidget *w, bool flat) const;
    void drawMenuItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const;

    bool m_active = true;
    int m_skipTag = 0;
    QList<QPointer<QWidget>> m_styled;
};
