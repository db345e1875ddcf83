#include "ui/template/rounded_corners.h"

#include "ui/template/window_effects.h"

#include <QEvent>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegion>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace repquib {

namespace {

constexpr int cornerEllipse = 20;
constexpr int textInset = 5;
constexpr char baseMarginProperty[] = "repquibBaseDocumentMargin";

// The text box's own margin is remembered the first time, so that the inset is
// added to it once.
void insetText(QWidget *control, QTextDocument *document)
{
    QVariant base = control->property(baseMarginProperty);
    if (!base.isValid()) {
        base = document->documentMargin();
        control->setProperty(baseMarginProperty, base);
    }
    document->setDocumentMargin(base.toReal() + textInset);
}

// Rounds its panel again at each new size.
class RoundedOnResize : public QObject {
public:
    explicit RoundedOnResize(QWidget *control) : QObject(control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == parent())
            ArredondaPainel(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

QRegion roundedRegion(const QRect &rect)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), cornerEllipse / 2.0, cornerEllipse / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}

void ArredondaPainel(QWidget *control)
{
    if (!control)
        return;
    if (auto *edit = qobject_cast<QTextEdit *>(control))
        insetText(control, edit->document());
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
        insetText(control, plain->document());
    // A window's shape needs the platform; a widget inside one is cut by Qt itself.
    if (!control->isWindow() || platformShowsWindowEffects())
        control->setMask(roundedRegion(control->rect()));
    control->update();
}

void keepRounded(QWidget *control)
{
    if (!control)
        return;
    new RoundedOnResize(control);
    ArredondaPainel(control);
}

} // namespace repquib
