/*
 * Shows the build mix of the live Definitions in a scrolling chart and exports it as a picture.
 * The window keeps no copy of the profile: undo steps, certain events of the main window and the
 * window's own events all lead to refresh(), which works the whole mix out again and hands it to
 * the chart. An export writes the chart as it was last set. The Definitions, the undo stack and
 * the Questions are held or connected by reference, so the first and last must outlive the window.
 */
#include "ui/BuildMixWindow.h"

#include "core/Definitions.h"
#include "core/Questions.h"
#include "core/TextRules.h"
#include "ui/BuildMixChart.h"
#include "ui/BuildMixExport.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>
#include <QVBoxLayout>

BuildMixWindow::BuildMixWindow(const Definitions &defs, QUndoStack &undo, Questions &questions,
                               QWidget *main)
    : QWidget(main, Qt::Window), m_defs(defs), m_questions(questions)
{
    setObjectName(QStringLiteral("frmBuildMix"));
    setWindowTitle(tr("Build Mix"));

    auto *note = new QLabel(tr("A share is the part of a side's total weight that a section's "
                               "included units hold: how strongly the profile leans, not what "
                               "the game will build."),
                            this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    // Made without a parent because setWidget() takes ownership of it. The area does not resize
    // the chart, so it keeps its own size and scrolls when the window is smaller.
    chart = new BuildMixChart;
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrChart"));
    m_scroll->setWidget(chart);
    m_scroll->setWidgetResizable(false);

    cmdExportPng = new QPushButton(tr("Export &PNG..."), this);
    cmdExportPng->setObjectName(QStringLiteral("cmdExportPng"));
    cmdExportSvg = new QPushButton(tr("Export &SVG..."), this);
    cmdExportSvg->setObjectName(QStringLiteral("cmdExportSvg"));
    // The button stays enabled; exportAs() answers a click with the reason.
    if (!chartSvgAvailable())
        cmdExportSvg->setToolTip(tr("This build of Quarnel writes PNG pictures only"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdExportPng, &QPushButton::clicked, this, [this] { exportAs(false); });
    connect(cmdExportSvg, &QPushButton::clicked, this, [this] { exportAs(true); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdExportPng);
    buttons->addWidget(cmdExportSvg);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);

    // Merged steps (a slider dragged on) move no index but still emit it.
    connect(&undo, &QUndoStack::indexChanged, this, &BuildMixWindow::refresh);
    if (main)
        main->installEventFilter(this);

    // Set directly, since refresh() does nothing until the window is visible. This has to come
    // before resize(), which reads the width of the chart for this mix.
    chart->setMix(buildMix(m_defs));
    resize(chart->sizeHint().width() + 60, 560);
}

// A hidden window skips the work, and showEvent() catches up on what changed meanwhile.
void BuildMixWindow::refresh()
{
    if (isVisible())
        chart->setMix(buildMix(m_defs));
}

bool BuildMixWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Changes that are no undo step (a profile opened, the options, a new
    // profile) end in one of these on the main window.
    switch (event->type()) {
    case QEvent::ModifiedChange:
    case QEvent::EnabledChange:
    case QEvent::ActivationChange:
        refresh();
        break;
    default:
        break;
    }
    // The base class returns false, so the main window still receives its event.
    return QWidget::eventFilter(watched, event);
}

// Qt marks the widget visible before it sends this event, so refresh() does not skip here.
void BuildMixWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// A new font changes the chart's measurements, and the setMix() in refresh() is what resizes it to
// them.
void BuildMixWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::FontChange)
        refresh();
}

void BuildMixWindow::exportAs(bool svg)
{
    if (svg && !chartSvgAvailable()) {
        m_questions.message(tr("This build of Quarnel has no SVG support (Qt SVG was missing "
                               "when it was built). Export as PNG instead."),
                            Questions::Buttons::Ok, Questions::Icon::Exclamation);
        return;
    }
    const QString suffix = svg ? QStringLiteral("svg") : QStringLiteral("png");
    // For a profile named "Core" the proposal is "Core build mix.png"; one without a name gives
    // "Build mix.png".
    const QString name = fromCp1252(m_defs.identity.name);
    const QString proposed =
        (name.isEmpty() ? QStringLiteral("Build mix") : name + QStringLiteral(" build mix")) +
        QLatin1Char('.') + suffix;
    int chosen = 0;
    const QString path = m_questions.saveFileName(
        svg ? tr("Export as SVG") : tr("Export as PNG"), m_defs.LastDir, proposed,
        {svg ? QStringLiteral("SVG Drawings (*.svg)") : QStringLiteral("PNG Images (*.png)")},
        suffix, &chosen);
    if (path.isEmpty())
        return;
    const Result written = svg ? writeChartSvg(*chart, path) : writeChartPng(*chart, path);
    if (!written)
        m_questions.message(written.error, Questions::Buttons::Ok, Questions::Icon::Exclamation);
}
