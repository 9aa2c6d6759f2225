#include "ui/UnitPanel.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Questions.h"
#include "core/TextRules.h"
#include "ui/ReadableColours.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <cstring>
#include <utility>

namespace {

// Design places, in twips.
constexpr int kImgLeft = 120;
constexpr int kImgTop = 240;
constexpr int kImgSize = 1080;
constexpr int kCaptionHeight = 195;
constexpr int kRightMargin = 250;
constexpr int kSliderHeight = 255;

QColor activeCaption()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}
QColor inactiveCaption()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Mid);
}
QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void colour(QLabel *label, const QColor &back, const QColor &text)
{
    QPalette pal = label->palette();
    if (pal.color(QPalette::Window) == back && pal.color(QPalette::WindowText) == text)
        return;
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    label->setPalette(pal);
}

void setBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    if (f.bold() == bold)
        return;
    f.setBold(bold);
    w->setFont(f);
}

// A label that sizes itself to its caption, keeping its left and top.
void setCaption(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
    label->adjustSize();
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, double left,
                  double top, double width, double height)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAutoFillBackground(true);
    l->setMargin(0);
    Twips::place(l, left, top, width, height);
    return l;
}

QSlider *makeSlider(QWidget *parent, const char *name, const QString &tip, double top)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setToolTip(tip);
    s->setTickPosition(QSlider::TicksBelow);
    s->setFocusPolicy(Qt::StrongFocus);
    Twips::place(s, 1200, top, 2655, kSliderHeight);
    return s;
}

QLineEdit *makeTextBox(QWidget *parent, const char *name, const QString &tip, double top)
{
    auto *t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setToolTip(tip);
    t->setContextMenuPolicy(Qt::NoContextMenu); // no paste: only digits are typed
    t->setAcceptDrops(false);
    t->setTextMargins(0, 0, 0, 0);
    setBold(t, true);
    Twips::place(t, 1335, top, 615, 240);
    return t;
}

void applySlider(QSlider *w, const SliderState &s)
{
    const QSignalBlocker block(w);
    w->setRange(0, std::max(0, s.maximum));
    w->setPageStep(std::max(0, s.largeStep));
    w->setSingleStep(std::max(0, s.smallStep));
    w->setTickInterval(std::max(0, s.tickSpacing));
    w->setValue(s.position);
}

} // namespace

UnitPanel::UnitPanel(Definitions &defs, Questions &questions, QWidget *parent)
    : QWidget(parent), m_questions(questions), m_own(std::make_unique<UnitPanelState>(defs)),
      m_state(m_own.get())
{
    setObjectName(QStringLiteral("frmUnit"));
    QFont f = font();
    f.setPointSizeF(8.25); // the panel's design font size
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, buttonFace());
    setPalette(pal);
    // The panel itself takes the focus when none of its controls can (an
    // excluded unit), so it can still be active and tabbed through.
    setFocusPolicy(Qt::ClickFocus);
    Twips::place(this, 0, 0, 3855, 1365);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Twips::place(Frame1, 0, -15, 3855, 1335);

    lblUnitName = makeLabel(Frame1, "lblUnitName", tr(UnitPanelState::noUnitCaption), 0, 0, 3900,
                            kCaptionHeight);
    imgUnit = makeLabel(Frame1, "imgUnit", QString(), kImgLeft, kImgTop, kImgSize, kImgSize);
    imgUnit->setAutoFillBackground(false);
    imgUnit->setAlignment(Qt::AlignCenter);
    lblWeight = makeLabel(Frame1, "lblWeight", QStringLiteral("0"), 1335, 240, 120, kCaptionHeight);
    setBold(lblWeight, true);
    txtWeight = makeTextBox(Frame1, "txtWeight",
                            tr("You may manually edit the unit's build priority here"), 240);
    lblPriority =
        makeLabel(Frame1, "lblPriority", tr("Build Priority"), 2715, 240, 855, kCaptionHeight);
    sldPriority = makeSlider(Frame1, "sldPriority", tr("Unit Build Priority"), 480);
    lblLimit = makeLabel(Frame1, "lblLimit", QStringLiteral("0"), 1350, 780, 120, kCaptionHeight);
    setBold(lblLimit, true);
    txtLimit = makeTextBox(Frame1, "txtLimit",
                           tr("You may manually edit the maximum number produced here"), 780);
    lblNumbers =
        makeLabel(Frame1, "lblNumbers", tr("Number Produced"), 2280, 780, 1290, kCaptionHeight);
    sldNumbers = makeSlider(Frame1, "sldNumbers", tr("Maximum Number Produced"), 1035);
    lblExclude = makeLabel(Frame1, "lblExclude", tr("This unit has been excluded"), 1560, 600, 1995,
                           kCaptionHeight);
    lblExclude->setAutoFillBackground(false);
    lblExclude->hide();
    for (QLabel *l : {lblWeight, lblPriority, lblLimit, lblNumbers, lblExclude})
        l->adjustSize();

    // The text boxes lie over the value labels.
    txtWeight->raise();
    txtLimit->raise();
    setTabOrder(txtWeight, sldPriority);
    setTabOrder(sldPriority, txtLimit);
    setTabOrder(txtLimit, sldNumbers);

    for (QObject *o : std::initializer_list<QObject *>{
             Frame1, lblUnitName, imgUnit, lblWeight, lblPriority, lblLimit, lblNumbers, lblExclude,
             txtWeight, txtLimit, sldPriority, sldNumbers})
        o->installEventFilter(this);

    connect(sldPriority, &QSlider::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_state->setPriorityPosition(value);
        sync();
    });
    connect(sldNumbers, &QSlider::valueChanged, this, [this](int value) {
        if (m_syncing)
            return;
        m_state->setNumbersPosition(value);
        sync();
    });
    connect(txtWeight, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->txtWeight = toCp1252(text);
        m_state->txtWeightEdited = true;
    });
    connect(txtLimit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state->txtLimit = toCp1252(text);
        m_state->txtLimitEdited = true;
    });
    connect(qApp, &QApplication::focusChanged, this, &UnitPanel::onFocusChanged);

    applyColours();
    Form_Resize();
}

UnitPanel::~UnitPanel() = default;

void UnitPanel::bind(UnitPanelState *state)
{
    UnitPanelState *to = state ? state : m_own.get();
    if (to == m_state)
        return;
    // A drag cut short by the column taking the widget back still counts.
    if (m_drag.on) {
        const Drag drag = std::exchange(m_drag, Drag{});
        reportEdit(drag.unit, drag.weight, drag.before);
    }
    m_state = to;
    m_pictureKey = -1;
    sync();
}

void UnitPanel::unbind()
{
    const bool was = m_committing;
    m_committing = true;
    hide();
    bind(nullptr);
    m_committing = was;
}

bool UnitPanel::contains(const QWidget *w) const
{
    return w && (w == this || isAncestorOf(w));
}

void UnitPanel::Form_Load()
{
    move(0, y());
    m_state->Form_Load();
    sync();
}

void UnitPanel::Form_Activate()
{
    m_state->Form_Activate();
    sync();
    if (m_state->active && activated)
        activated(this);
}

void UnitPanel::Form_Deactivate()
{
    m_state->Form_Deactivate();
    sync();
}

void UnitPanel::onFocusChanged(QWidget *old, QWidget *now)
{
    // Focus leaving for another window (a message box, a dialog) or for
    // nowhere neither activates nor deactivates: the panel stays as it is.
    if (!now || now->window() != window())
        return;
    const bool wasIn = contains(old);
    const bool isIn = contains(now);
    if (isIn && !m_state->active && !m_state->hidden)
        Form_Activate();
    else if (wasIn && !isIn && m_state->active)
        Form_Deactivate();
}

void UnitPanel::focusPanel(QWidget *preferred)
{
    if (!m_state->active)
        Form_Activate();
    if (m_state->hidden)
        return;
    const QList<QWidget *> chain{txtWeight, sldPriority, txtLimit, sldNumbers};
    if (preferred && chain.contains(preferred) && preferred->isVisibleTo(this)) {
        preferred->setFocus(Qt::MouseFocusReason);
        return;
    }
    for (QWidget *w : chain) {
        if (w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

void UnitPanel::applyColours()
{
    // The design's text colours where they read on the palette's back
    // colour; else the palette's own text colour for that back, which a dark
    // theme makes light.
    const QPalette app = QApplication::palette();
    const bool active = m_state->active;
    const QColor back = active ? activeCaption() : inactiveCaption();
    const QColor role =
        app.color(QPalette::Active, active ? QPalette::HighlightedText : QPalette::WindowText);
    colour(lblUnitName, back,
           readableText(back, active ? QColor(0xFF, 0xFF, 0xFF) : buttonFace(), role));
    const QColor text = readableText(back, QColor(0, 0, 0), role);
    for (QLabel *l : {lblPriority, lblNumbers, lblWeight, lblLimit})
        colour(l, back, text);
    // Drawn on the panel's face.
    colour(lblExclude, buttonFace(),
           readableText(buttonFace(), app.color(QPalette::Active, QPalette::ButtonText),
                        app.color(QPalette::Active, QPalette::WindowText)));
}

void UnitPanel::showPicture()
{
    const UnitPanelState &s = *m_state;
    const qint64 key = s.picture.isNull() ? 0 : s.picture.cacheKey();
    if (key == m_pictureKey && s.pictureFile == m_pictureFile && imgUnit->size() == m_pictureSize)
        return;
    m_pictureKey = key;
    m_pictureFile = s.pictureFile;
    m_pictureSize = imgUnit->size();
    const QImage img = s.pictureImage();
    if (img.isNull()) {
        imgUnit->setPixmap(QPixmap());
        return;
    }
    // Stretched to the picture box, as the design's image control does.
    imgUnit->setPixmap(QPixmap::fromImage(
        img.scaled(imgUnit->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void UnitPanel::sync()
{
    m_syncing = true;
    const UnitPanelState &s = *m_state;
    // The state keeps the placeholders in English; they are translated here.
    const QString name = s.unitNameText == UnitPanelState::noUnitCaption
                             ? tr(UnitPanelState::noUnitCaption)
                             : fromCp1252(s.unitNameText);
    if (lblUnitName->text() != name)
        lblUnitName->setText(name);
    imgUnit->setToolTip(s.imgUnitToolTip == UnitPanelState::noPictureToolTip
                            ? tr(UnitPanelState::noPictureToolTip)
                            : fromCp1252(s.imgUnitToolTip));
    showPicture();
    applyColours();

    setBold(lblWeight, s.boldValues);
    setBold(lblLimit, s.boldValues);
    setBold(lblPriority, s.boldCaptions);
    setBold(lblNumbers, s.boldCaptions);
    setCaption(lblWeight, fromCp1252(s.lblWeight));
    setCaption(lblLimit, fromCp1252(s.lblLimit));
    lblPriority->adjustSize();
    lblNumbers->adjustSize();

    applySlider(sldPriority, s.sldPriority);
    applySlider(sldNumbers, s.sldNumbers);

    const QString weightText = fromCp1252(s.txtWeight);
    if (txtWeight->text() != weightText)
        txtWeight->setText(weightText);
    const QString limitText = fromCp1252(s.txtLimit);
    if (txtLimit->text() != limitText)
        txtLimit->setText(limitText);

    const bool values = s.valuesVisible;
    for (QWidget *w : std::initializer_list<QWidget *>{lblWeight, lblLimit, lblPriority, lblNumbers,
                                                       sldPriority, sldNumbers})
        w->setVisible(values);
    txtWeight->setVisible(s.textBoxesVisible);
    txtLimit->setVisible(s.textBoxesVisible);
    lblExclude->setVisible(s.excludedLook);
    if (s.excludedLook) {
        const QSize inner = Twips::sizeInTwips(size());
        Twips::place(lblExclude, (inner.width() - kImgLeft - kImgSize) / 2.0, inner.height() / 2.0,
                     Twips::fromPixels(lblExclude->width()),
                     Twips::fromPixels(lblExclude->height()));
    }
    if (s.hidden && isVisible())
        hide();
    m_syncing = false;
}

void UnitPanel::Form_Resize()
{
    const QSize inner = Twips::sizeInTwips(size());
    const double w = inner.width();
    const double h = inner.height();
    Twips::place(lblExclude, (w - kImgLeft - kImgSize) / 2.0, h / 2.0,
                 Twips::fromPixels(lblExclude->width()), Twips::fromPixels(lblExclude->height()));
    Twips::place(Frame1, 0, 0, w, h);
    const double frameWidth = w;
    Twips::place(lblUnitName, 0, 0, frameWidth, Twips::fromPixels(lblUnitName->height()));
    const auto keepTop = [](QWidget *widget, double left) {
        Twips::place(widget, left, Twips::fromPixels(widget->y()),
                     Twips::fromPixels(widget->width()), Twips::fromPixels(widget->height()));
    };
    keepTop(lblPriority, frameWidth - Twips::fromPixels(lblPriority->width()) - kRightMargin);
    keepTop(lblNumbers, frameWidth - Twips::fromPixels(lblNumbers->width()) - kRightMargin);
    const double sliderWidth = frameWidth - (kImgLeft + kImgSize);
    for (QSlider *s : {sldPriority, sldNumbers})
        Twips::place(s, frameWidth - sliderWidth, Twips::fromPixels(s->y()), sliderWidth,
                     Twips::fromPixels(s->height()));
    update();
}

void UnitPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
    showPicture();
}

void UnitPanel::lblWeight_DblClick()
{
    QString answer;
    if (!m_questions.inputText(m_state->manualEditPrompt(), tr("Manual Edit"), QString(), &answer))
        return;
    const int unit = m_state->UnitIndex();
    const float before = stored(true);
    if (m_state->applyManualWeight(answer)) {
        sync();
        reportEdit(unit, true, before);
    }
}

float UnitPanel::stored(bool weight) const
{
    const UnitRecord &u = m_state->unit();
    return weight ? u.Weight : u.Limit;
}

void UnitPanel::reportEdit(int unit, bool weight, float before)
{
    if (unit < 1 || std::size_t(unit) >= m_state->defs().Units.size() || !edited)
        return;
    const UnitRecord &u = m_state->defs().Units[std::size_t(unit)];
    const float after = weight ? u.Weight : u.Limit;
    // Bit for bit: a step is there when the stored number changed.
    if (std::memcmp(&before, &after, sizeof before) == 0)
        return;
    edited(UnitValueEdit{unit, weight, before, after});
}

void UnitPanel::commitText(QLineEdit *box, bool viaEnter)
{
    if (m_committing)
        return;
    m_committing = true;
    const bool weight = box == txtWeight;
    const int unit = m_state->UnitIndex();
    const float before = stored(weight);
    const bool toSlider =
        weight ? m_state->txtWeight_Commit(viaEnter) : m_state->txtLimit_Commit(viaEnter);
    sync();
    // Typing before the commit is no longer the box's to undo.
    box->setText(box->text());
    reportEdit(unit, weight, before);
    if (toSlider)
        (box == txtWeight ? sldPriority : sldNumbers)->setFocus(Qt::OtherFocusReason);
    m_committing = false;
}

namespace {

// Ctrl+Z undoes (-1); Ctrl+Shift+Z and Ctrl+Y redo (1); anything else 0.
int undoRedo(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                           Qt::AltModifier | Qt::MetaModifier);
    if (key->key() == Qt::Key_Z && mods == Qt::ControlModifier)
        return -1;
    if ((key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) ||
        (key->key() == Qt::Key_Y && mods == Qt::ControlModifier))
        return 1;
    return 0;
}

} // namespace

// Undo and redo keys in a text box: while it holds typing not yet committed
// they act on that typing (Ctrl+Y too, which is not every platform's redo of
// a line edit); otherwise they are left to the window's Edit menu.
bool UnitPanel::undoKey(QLineEdit *box, QKeyEvent *key)
{
    const int step = undoRedo(key);
    if (step == 0)
        return false;
    const bool typing = box == txtWeight ? m_state->txtWeightEdited : m_state->txtLimitEdited;
    if (key->type() == QEvent::ShortcutOverride) {
        key->setAccepted(typing);
        return true;
    }
    if (!typing)
        return true;
    if (step < 0)
        box->undo();
    else
        box->redo();
    (box == txtWeight ? m_state->txtWeight : m_state->txtLimit) = toCp1252(box->text());
    return true;
}

bool UnitPanel::textBoxKey(QLineEdit *box, QKeyEvent *key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        commitText(box, true);
        return true;
    }
    if (key->key() == Qt::Key_Backspace)
        return false;
    // No copy, paste or cut by any of their keys (Shift+Insert too): only
    // digits get into the box.
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Copy))
        return true;
    // Ctrl with a character key gives a control character, which is
    // swallowed; Ctrl with a moving key (a word left, to the start) types
    // nothing and passes.
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return key->key() < Qt::Key_Escape;
    const QString text = key->text();
    if (text.size() != 1 || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
        key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Escape)
        return false; // no character: moving keys and the like pass
    const QChar c = text.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;
    // Either mark, whatever the locale, and only one.
    const bool mark = c == QLatin1Char('.') || c == QLatin1Char(',');
    if (mark && !box->text().contains(QLatin1Char('.')) && !box->text().contains(QLatin1Char(',')))
        return false;
    return true;
}

// Keys held with Ctrl never change a slider's value: Page Up and Page Down
// scroll the column from any control, Home and End from a slider (in a text
// box they move the cursor).
bool UnitPanel::ctrlKey(QObject *watched, QKeyEvent *key)
{
    const int k = key->key();
    const bool slider = watched == sldPriority || watched == sldNumbers;
    const bool page = k == Qt::Key_PageUp || k == Qt::Key_PageDown;
    const bool ends = k == Qt::Key_Home || k == Qt::Key_End;
    if ((page || (ends && slider)) && columnKey && columnKey(k))
        return true;
    return slider && (page || ends || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up ||
                      k == Qt::Key_Down);
}

void UnitPanel::keyPressEvent(QKeyEvent *event)
{
    // The panel itself has the focus when none of its controls can take it.
    // Home and End passed on by a text box are its own, even unused.
    const int k = event->key();
    const bool ends = k == Qt::Key_Home || k == Qt::Key_End;
    if ((event->modifiers() & Qt::ControlModifier) && (hasFocus() || !ends) && columnKey &&
        columnKey(k))
        return;
    QWidget::keyPressEvent(event);
}

int UnitPanel::minimumUsableWidth() const
{
    // Captions stand at the right edge; what they must clear stands at fixed
    // places from the left.
    QFont bold = lblWeight->font();
    bold.setBold(true);
    const QFontMetrics values(bold);
    const int widestValue = values.horizontalAdvance(QStringLiteral("999.99"));
    int needed = 0;
    for (const QLabel *caption : {lblPriority, lblNumbers}) {
        QFont captionFont = caption->font();
        captionFont.setBold(true);
        const int width = QFontMetrics(captionFont).horizontalAdvance(caption->text()) +
                          2 * caption->margin() + 2 * caption->frameWidth();
        const int top = caption->y();
        const int bottom = top + std::max(caption->height(), QFontMetrics(captionFont).height());
        int clear = 0;
        for (const QWidget *w : std::initializer_list<const QWidget *>{
                 imgUnit, lblWeight, txtWeight, lblLimit, txtLimit}) {
            if (w->y() >= bottom || w->y() + w->height() <= top)
                continue;
            int right = w->x() + w->width();
            if (w == lblWeight || w == lblLimit)
                right = std::max(right, w->x() + widestValue);
            clear = std::max(clear, right);
        }
        needed = std::max(needed, clear + width + Twips::toPixels(kRightMargin));
    }
    // The frame stands at the panel's left edge: its width is the panel's.
    return needed + 1;
}

bool UnitPanel::eventFilter(QObject *watched, QEvent *event)
{
    bool taken = false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        taken = isTextBox(watched) &&
                undoKey(static_cast<QLineEdit *>(watched), static_cast<QKeyEvent *>(event));
        break;
    case QEvent::KeyPress:
        taken = keyPressOn(watched, static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (isTextBox(watched))
            textBoxFocus(static_cast<QLineEdit *>(watched), event->type() == QEvent::FocusIn);
        break;
    case QEvent::MouseButtonPress:
        taken = mousePressOn(watched, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        taken = mouseReleaseOn(watched, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonDblClick:
        taken = doubleClickOn(watched);
        break;
    case QEvent::Wheel:
        if (isSlider(watched) && wheel) {
            // The wheel scrolls the column; it never moves a value by accident.
            wheel(static_cast<QWheelEvent *>(event));
            taken = true;
        }
        break;
    default:
        break;
    }
    return taken || QWidget::eventFilter(watched, event);
}

bool UnitPanel::isTextBox(const QObject *watched) const
{
    return watched == txtWeight || watched == txtLimit;
}

bool UnitPanel::isSlider(const QObject *watched) const
{
    return watched == sldPriority || watched == sldNumbers;
}

bool UnitPanel::keyPressOn(QObject *watched, QKeyEvent *key)
{
    if (isTextBox(watched) && undoKey(static_cast<QLineEdit *>(watched), key))
        return true;
    if ((key->modifiers() & Qt::ControlModifier) && ctrlKey(watched, key))
        return true;
    if ((key->modifiers() & Qt::ControlModifier) && isSlider(watched))
        return false; // not a slider's key: the slider ignores it
    if (isTextBox(watched))
        return textBoxKey(static_cast<QLineEdit *>(watched), key);
    if (isSlider(watched))
        return sliderKey(watched == sldPriority, key);
    return false;
}

bool UnitPanel::sliderKey(bool weight, QKeyEvent *key)
{
    // The panel's own steps; the widget does not step on its own on top of
    // them.
    const int unit = m_state->UnitIndex();
    const float before = stored(weight);
    const bool mine =
        weight ? m_state->sldPriority_KeyDown(key->key()) : m_state->sldNumbers_KeyDown(key->key());
    if (mine) {
        sync();
        if (!m_drag.on)
            reportEdit(unit, weight, before);
    }
    return mine;
}

void UnitPanel::textBoxFocus(QLineEdit *box, bool in)
{
    if (in) {
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return;
    }
    // Also when a menu opens or another window takes over: what was typed
    // is in the record before a command such as Save runs.
    commitText(box, false);
}

bool UnitPanel::mousePressOn(QObject *watched, QMouseEvent *mouse)
{
    if (isTextBox(watched) && mouse->button() == Qt::MiddleButton)
        return true; // no pasting of the selection
    // A press on a label, the picture or the frame gives the panel the
    // focus (the box over a value label takes it).
    if (watched == lblWeight) {
        m_lblWeightPress.start();
        focusPanel(txtWeight);
        return true;
    }
    if (watched == lblLimit) {
        focusPanel(txtLimit);
        return true;
    }
    if (watched == imgUnit || watched == Frame1 || watched == lblUnitName ||
        watched == lblPriority || watched == lblNumbers || watched == lblExclude) {
        focusPanel();
        return true;
    }
    if (isSlider(watched)) {
        if (!m_state->active)
            Form_Activate(); // its maxima are set before the press moves it
        // From press to release is one change, however far it goes.
        if (!m_drag.on) {
            const bool weight = watched == sldPriority;
            m_drag = Drag{true, m_state->UnitIndex(), weight, stored(weight)};
        }
    }
    return false;
}

bool UnitPanel::mouseReleaseOn(QObject *watched, QMouseEvent *mouse)
{
    if (!isSlider(watched) || !m_drag.on || mouse->buttons() != Qt::NoButton)
        return false;
    // Reported once the slider has taken the release, its last move.
    const Drag drag = std::exchange(m_drag, Drag{});
    watched->event(mouse);
    reportEdit(drag.unit, drag.weight, drag.before);
    return true;
}

bool UnitPanel::doubleClickOn(QObject *watched)
{
    if (watched == lblWeight) {
        lblWeight_DblClick();
        return true;
    }
    // The first press on the label brought the text box over it; the
    // second press of the double-click lands on the box.
    if (watched == txtWeight && m_lblWeightPress.isValid() &&
        m_lblWeightPress.elapsed() <= QApplication::doubleClickInterval()) {
        m_lblWeightPress.invalidate();
        lblWeight_DblClick();
        return true;
    }
    return false;
}

bool UnitPanel::focusNextPrevChild(bool next)
{
    QList<QWidget *> chain;
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtWeight, sldPriority, txtLimit, sldNumbers})
        if (w->isVisibleTo(this) && w->isEnabled())
            chain << w;
    const int at = chain.indexOf(QApplication::focusWidget());
    const int to = at < 0 ? -1 : at + (next ? 1 : -1);
    if (at >= 0 && to >= 0 && to < chain.size()) {
        chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (tabOut) {
        tabOut(this, next);
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void UnitPanel::wheelEvent(QWheelEvent *event)
{
    if (wheel)
        wheel(event);
    else
        QWidget::wheelEvent(event);
}

void UnitPanel::mousePressEvent(QMouseEvent *event)
{
    focusPanel();
    QWidget::mousePressEvent(event);
}
