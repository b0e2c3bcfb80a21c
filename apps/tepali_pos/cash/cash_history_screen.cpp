/*
 * Shows the cash sessions as a list of tiles that grows page by page and, on a tap, one session's
 * report on its own page. The constructor draws the loading state and starts the first fetch;
 * later loads go through _startLoad, which refuses to overlap another. Loading changes only a few
 * fields (the list, the loading flag, the message and whether more exists) and then calls _body,
 * which rebuilds the whole scrolled page from them. The free functions word a session's dates and
 * status for the tiles, and dayMonth also titles the report page.
 */
#include "apps/tepali_pos/cash/cash_history_screen.h"

#include <exception>
#include <functional>
#include <utility>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/context/pos_error.h"
#include "apps/tepali_pos/common/format/time_format.h"
#include "apps/tepali_pos/cash/cash_report_view.h"
#include "apps/tepali_pos/common/fitting_label.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/widgets/progress_ring.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/widgets/page_scroll.h"

namespace tepali {

namespace {

constexpr int kListWidth = 900;
constexpr int kReportWidth = 1000;
/// The least width of a tile's sales figures; the amount shrinks to fit it.
constexpr int kSoldLeast = 64;

QLabel* wrapped(const QString& text, TextRole role, Tone tone, const QString& key = {}) {
    QLabel* wrapping = label(text, role, tone, key, {.wrap = true});
    // A wrapping label would otherwise ask for the width of a few long lines and widen a narrow page.
    wrapping->setMinimumWidth(1);
    return wrapping;
}

/// A column centred in the page, at most `maxWidth` wide.
QWidget* centred(QWidget* content, int maxWidth) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(Space::l, Space::l + Space::xs, Space::l, Space::xxl);
    // The row gives the content only a vertical alignment, so it widens up to this maximum and
    // sits in the middle of what is left: with 1100 px to fill, a 900 px list keeps 100 px on each
    // side. A horizontal flag would cut it to its size hint instead.
    content->setMaximumWidth(maxWidth);
    row->addWidget(content, 1, Qt::AlignTop);
    return page;
}

// `time` must be valid: an invalid date has month 0, which is no index of the list below.
QWidget* dateBadge(const QDateTime& time) {
    // QDate counts months from 1 and the list from 0, so March is months[3 - 1], "mar". Spelling
    // them here keeps them the same under any system locale.
    static const QStringList months{"ene", "feb", "mar", "abr", "may", "jun",
                                    "jul", "ago", "set", "oct", "nov", "dic"};
    // The day is taken after the change to local time: five hours behind UTC, 03:10 UTC on the 8th
    // is still 22:10 on the 7th.
    const QDate day = time.toLocalTime().date();
    auto* badge = new RoundedSurface(QColor::fromRgba(TepaliColors::kBrandTint), Radius::m);
    // One width for all badges lines up the texts beside them from tile to tile.
    badge->setFixedWidth(56);
    auto* column = new QVBoxLayout(badge);
    column->setContentsMargins(Space::xs, Space::s, Space::xs, Space::s);
    column->setSpacing(0);
    // Two places filled with zeros: day 7 reads "07".
    QLabel* number = tepali::label(QStringLiteral("%1").arg(day.day(), 2, 10, QLatin1Char('0')),
                                   TextRole::figureMedium, Tone::brand);
    number->setAlignment(Qt::AlignCenter);
    QLabel* month = tepali::label(months[day.month() - 1], TextRole::smallStrong, Tone::brand);
    month->setAlignment(Qt::AlignCenter);
    column->addWidget(number);
    column->addWidget(month);
    return badge;
}

/// A session of the history: the whole white card is the button.
class HistoryTile : public QAbstractButton {
public:
    // Lays everything out once from `report` and keeps no copy of it. A tile never updates itself;
    // _body makes new ones instead.
    explicit HistoryTile(const CashReport& report) {
        // The id makes the name differ from tile to tile, so a single session's tile can be found
        // by it.
        setObjectName(QStringLiteral("caja-") + report.id());
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        // Tight enough for the tile, its status chip whole, to fit a window 360 px wide beside the
        // page's scroll bar.
        row->setContentsMargins(Space::m, Space::m + Space::xxs, Space::s + Space::xxs,
                                Space::m + Space::xxs);
        row->setSpacing(Space::s);
        row->addWidget(dateBadge(report.openedAt()), 0, Qt::AlignTop);
        auto* middle = new QVBoxLayout;
        middle->setSpacing(Space::xs);
        middle->addWidget(wrapped(sessionRange(report), TextRole::titleMediumHeavy, Tone::neutral,
                                  QStringLiteral("rango-caja")));
        QString people = QStringLiteral("Abrió ") + report.openedByName();
        if (report.closedByName()) {
            people += QStringLiteral(" · Cerró ") + *report.closedByName();
        }
        middle->addWidget(
            wrapped(people, TextRole::noteMedium, Tone::muted, QStringLiteral("personas-caja")));
        auto* chip = new SettingsStatusChip(historyStatus(report));
        chip->setObjectName(QStringLiteral("estado-caja"));
        // The left alignment keeps the chip at its own width; without it the column would stretch
        // it across the tile.
        middle->addWidget(chip, 0, Qt::AlignLeft);
        row->addLayout(middle, 1);
        auto* sold = new QWidget;
        sold->setMinimumWidth(kSoldLeast);
        // Together with the least width this holds the figures between 64 and 112 px, and the
        // texts in the middle, which alone have a stretch, take the rest.
        sold->setMaximumWidth(112);
        auto* figures = new QVBoxLayout(sold);
        figures->setContentsMargins(0, 0, 0, 0);
        figures->setSpacing(Space::xxs);
        QLabel* caption = tepali::label(QStringLiteral("Vendido"), TextRole::labelMedium, Tone::muted);
        caption->setAlignment(Qt::AlignRight);
        figures->addWidget(caption);
        // The figure shrinks to the column rather than widen a narrow window's tiles.
        QLabel* amount = fittingAmount(report.totalSales().format(), TextRole::figureXSmall, Tone::neutral,
                                       Qt::AlignRight);
        // Ignored leaves the amount's own width hint out of the layout, so a long figure cannot
        // push the column wider.
        amount->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        figures->addWidget(amount);
        const int receipts = report.receipts();
        // Only exactly one is singular: none reads "0 recibos".
        QLabel* count = tepali::label(receipts == 1 ? QStringLiteral("1 recibo")
                                                    : QString::number(receipts) + QStringLiteral(" recibos"),
                                      TextRole::labelMedium, Tone::muted);
        count->setObjectName(QStringLiteral("recibos-caja"));
        count->setAlignment(Qt::AlignRight);
        figures->addWidget(count);
        row->addWidget(sold, 0, Qt::AlignVCenter);
        QLabel* chevron = tepali::label(QStringLiteral("›"), TextRole::chevron, Tone::muted);
        row->addWidget(chevron, 0, Qt::AlignVCenter);
    }

protected:
    // QAbstractButton leaves painting to its subclasses, so the card, its border and its pressed
    // colour are all drawn here, under the child labels.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor::fromRgba(TepaliColors::kHairline));
        painter.setBrush(QColor::fromRgba(isDown() ? TepaliColors::kSoftFill : TepaliColors::kSurface));
        // The 1 px pen is centred on the path, so the path is moved in by half a pixel: on a tile
        // 200 px wide it runs from 0.5 to 199.5 and the line covers 0 to 200, with no side cut
        // off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Radius::l, Radius::l);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
};

/// The page when nothing is listed: an icon, a title, a text and maybe a button, centred.
QWidget* empty(TepaliIcon icon, const QString& title, const QString& text, QWidget* button) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("historial-vacio"));
    box->setMaximumWidth(420);
    auto* column = new QVBoxLayout(box);
    column->setSpacing(Space::s + Space::xxs);
    column->addWidget(new IconView(icon, 56, QColor::fromRgba(TepaliColors::kMuted)), 0, Qt::AlignHCenter);
    QLabel* heading = wrapped(title, TextRole::figureSmall, Tone::neutral, QStringLiteral("titulo-vacio"));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel* body = wrapped(text, TextRole::labelLarge, Tone::muted, QStringLiteral("texto-vacio"));
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body);
    // `button` may be null: the empty history passes none, the failed load passes "Reintentar".
    if (button) {
        column->addSpacing(Space::xs + Space::xxs);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    // Up to 420 wide, centred: the stretches beside it take the rest.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Weighing 100 against 1 and 1, the box gets about 100 of every 102 px while the page is
    // narrower than its maximum.
    row->addWidget(box, 100);
    row->addStretch(1);
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->addStretch(1);
    outer->addLayout(row);
    // Twice the stretch of the one above puts the box a little over the middle: of 300 px to
    // spare, 100 go above and 200 below.
    outer->addStretch(2);
    return page;
}

} // namespace

QString dayMonth(const QDateTime& time) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Friday is days[5 - 1], "Vie". It is 0
    // for an invalid date, so `time` must be valid.
    static const QStringList days{"Lun", "Mar", "Mié", "Jue", "Vie", "Sáb", "Dom"};
    const QDate date = time.toLocalTime().date();
    return days[date.dayOfWeek() - 1] + u' ' + date.toString(QStringLiteral("dd/MM"));
}

QString sessionRange(const CashReport& report) {
    const QDateTime& opened = report.openedAt();
    if (!report.closedAt()) {
        return dayMonth(opened) + QStringLiteral(" · desde ") + formatTime(opened);
    }
    const QDateTime& closed = *report.closedAt();
    // The local dates are compared, not the stored ones: five hours behind UTC, a session from
    // 22:10 to 01:30 lies within one UTC day but must show both of its local dates.
    if (opened.toLocalTime().date() == closed.toLocalTime().date()) {
        return dayMonth(opened) + QStringLiteral(" · ") + formatTime(opened) + QStringLiteral(" → ") +
               formatTime(closed);
    }
    return dayMonth(opened) + u' ' + formatTime(opened) + QStringLiteral(" → ") + dayMonth(closed) + u' ' +
           formatTime(closed);
}

SettingsStatus historyStatus(const CashReport& report) {
    // Being open is settled before the count is looked at, so a running session reads "Caja
    // abierta" whatever its difference.
    if (report.isOpen()) {
        return {QStringLiteral("Caja abierta"), SettingsTone::neutral};
    }
    const std::optional<Money> difference = report.difference();
    if (!difference) {
        return {QStringLiteral("Sin conteo"), SettingsTone::neutral};
    }
    // A count S/ 5.00 short reads "Faltan S/ 5.00" in the problem tone, one S/ 2.00 over reads
    // "Sobran S/ 2.00" in the wait tone, and an exact one reads "Cuadra".
    return {CashReport::differenceLabel(*difference), differenceTone(*difference)};
}

// The page keeps a reference to `model`, which must outlive it, and its own copy of the worker.
CashHistoryScreen::CashHistoryScreen(QWidget* context, PosData& model, PosWorker worker)
    : CashPage(context, QStringLiteral("Historial de cajas"))
    , m_data(model)
    , m_worker(std::move(worker))
    , m_scroll(new QScrollArea) {
    setObjectName(QStringLiteral("historial-de-cajas"));
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("actualizar-historial"));
    refresh->setToolTip(QStringLiteral("Actualizar"));
    refresh->setAutoRaise(true);
    refresh->setIcon(iconOf(TepaliIcon::refresh, 22, QColor::fromRgba(TepaliColors::kInk)));
    refresh->setIconSize(QSize(22, 22));
    refresh->setFixedSize(kTouchTarget, kTouchTarget);
    connect(refresh, &QToolButton::clicked, this, [this] { _reload(); });
    // Set before the first _body call, which already uses it to turn the button off during the
    // load.
    m_refresh = refresh;
    addAction(refresh);
    setPageScroll(m_scroll);
    body()->addWidget(m_scroll);
    // m_loading starts as true and the list is empty, so this first drawing shows the ring.
    _body();
    // Called directly, since _startLoad would return at once with m_loading already true. The
    // returned task may be dropped: a QCoro task starts when called and runs on without its
    // handle.
    _fetch();
}

QCoro::Task<> CashHistoryScreen::open(QWidget* context, PosData& data, PosWorker worker) {
    auto pushed = CashPage::push(new CashHistoryScreen(context, data, std::move(worker)));
    co_await std::move(pushed);
}

// Loads one page and redraws. With `next` it adds the sessions after the last one held, otherwise
// it replaces the list. The caller has m_loading set already; both success and failure clear it
// here. A failed request ends as m_message and is not thrown on.
QCoro::Task<> CashHistoryScreen::_fetch(bool next) {
    // The page can be closed and deleted while the request runs. The pointer then turns null, and
    // the coroutine must leave without touching a member.
    const QPointer<CashHistoryScreen> self(this);
    std::optional<QDateTime> before;
    // The list is newest first, so the last opening time marks where the next page begins. With
    // nothing listed `before` stays empty and the first page is asked for.
    if (next && !m_reports.isEmpty()) {
        before = m_reports.constLast().openedAt();
    }
    // The error is kept for later so that both outcomes pass the check of `self` before anything
    // is written.
    std::exception_ptr failure;
    CashHistoryPage page;
    try {
        auto fetching = m_data.cash().cashHistory(before, m_worker);
        page = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        // The list and m_hasMore stay as they were, so after a failure the loaded sessions remain
        // and "Cargar más" can be tried again.
        m_message = describePosError(failure);
    } else {
        // The old sessions go only once the new first page has arrived, so a failed refresh does
        // not empty the screen.
        if (!next) {
            m_reports.clear();
        }
        m_reports.append(page.sessions);
        m_hasMore = page.hasMore;
    }
    m_loading = false;
    _body();
}

void CashHistoryScreen::_reload() {
    _startLoad(false);
}

void CashHistoryScreen::_loadMore() {
    _startLoad(true);
}

void CashHistoryScreen::_startLoad(bool next) {
    // One load at a time: a refresh that replaced the list while a next page was on its way would
    // leave that page appended to the wrong list.
    if (m_loading) {
        return;
    }
    // The flag and the message change before the redraw, which reads them to turn off the buttons
    // and drop the last banner.
    m_loading = true;
    m_message.reset();
    _body();
    _fetch(next);
}

// `report` is taken by value because the call outlives the tap: a reload may clear m_reports and
// delete the tile while the report page is open.
QCoro::Task<> CashHistoryScreen::_openReport(CashReport report) {
    auto pushed = CashPage::push(new CashReportScreen(this, m_data, m_worker, std::move(report)));
    co_await std::move(pushed);
}

// Picks one of four pages, in this order: the list if any session is held, the ring during a load,
// the empty history, and the failure with its retry. Since the list comes first, a refresh keeps
// it on screen instead of the ring.
void CashHistoryScreen::_body() {
    m_refresh->setEnabled(!m_loading);
    // Read before the old page is taken out, so the place in the list can be put back at the end.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    QWidget* page = nullptr;
    if (!m_reports.isEmpty()) {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(Space::s + Space::xxs);
        column->addWidget(
            wrapped(QStringLiteral("Las cajas del negocio, de la más nueva a la más antigua. Toca una "
                                   "para verla completa e imprimirla."),
                    TextRole::labelLarge, Tone::muted));
        for (const CashReport& report : m_reports) {
            auto* tile = new HistoryTile(report);
            // The lambda holds its own copy of the report, not a reference into m_reports, which
            // changes with each load.
            connect(tile, &QAbstractButton::clicked, this, [this, report] { _openReport(report); });
            column->addWidget(tile);
        }
        // With sessions listed, a message can only come from a failed refresh or next page, so it
        // goes under them.
        if (m_message) {
            auto* banner = new SettingsBanner(*m_message, SettingsTone::problem);
            banner->setObjectName(QStringLiteral("aviso-historial"));
            column->addWidget(banner);
        }
        if (m_hasMore) {
            auto* more = new QPushButton(QStringLiteral("Cargar más"));
            more->setObjectName(QStringLiteral("cargar-mas-cajas"));
            // In a dialog a push button is auto-default unless told otherwise, and Enter could
            // press it.
            more->setAutoDefault(false);
            setButtonVariant(more, ButtonVariant::outlined);
            more->setEnabled(!m_loading);
            connect(more, &QPushButton::clicked, this, [this] { _loadMore(); });
            column->addWidget(more, 0, Qt::AlignHCenter);
        }
        // Takes the spare height, so that a few tiles stay together at the top.
        column->addStretch(1);
        page = centred(list, kListWidth);
    } else if (m_loading) {
        page = new QWidget;
        auto* middle = new QVBoxLayout(page);
        auto* ring = new ProgressRing(36);
        ring->setObjectName(QStringLiteral("cargando-historial"));
        middle->addWidget(ring, 0, Qt::AlignCenter);
    } else if (!m_message) {
        // Reached only after a load that succeeded and brought no session: nothing is loading and
        // no message is set.
        page = empty(TepaliIcon::history, QStringLiteral("Aún no hay cajas"),
                     QStringLiteral("Cuando se abra y se cierre la caja, aparece aquí."), nullptr);
    } else {
        auto* retry = new QPushButton(QStringLiteral("Reintentar"));
        retry->setObjectName(QStringLiteral("reintentar-historial"));
        retry->setAutoDefault(false);
        retry->setIcon(iconOf(TepaliIcon::refresh, 18, QColor::fromRgba(TepaliColors::kSurface)));
        setButtonVariant(retry, ButtonVariant::filled);
        connect(retry, &QPushButton::clicked, this, [this] { _reload(); });
        page = empty(TepaliIcon::block, QStringLiteral("No se pudo traer el historial"), *m_message, retry);
    }
    // setWidget would delete the previous page at once, yet this often runs inside the click of a
    // button on that page, "Cargar más" or "Reintentar". Taking it out and deleting it later lets
    // the click finish first. On the first call there is no page to take.
    QWidget* old = m_scroll->takeWidget();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(page);
    // setValue keeps the offset within the bar's range if the new page is shorter.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// The title reads `report` before it is moved, since the base class is built ahead of the members.
// A closed session without a closing time is titled by its opening day.
CashReportScreen::CashReportScreen(QWidget* context, PosData& model, PosWorker worker, CashReport report)
    : CashPage(context, report.isOpen() ? QStringLiteral("Caja abierta")
                                        : QStringLiteral("Cierre del ") +
                                              dayMonth(report.closedAt().value_or(report.openedAt())))
    , m_data(model)
    , m_worker(std::move(worker))
    , m_report(std::move(report)) {
    setObjectName(QStringLiteral("reporte-de-caja"));
    auto* print = new QPushButton(QStringLiteral("Imprimir"));
    print->setObjectName(QStringLiteral("imprimir-reporte"));
    print->setAutoDefault(false);
    print->setIcon(iconOf(TepaliIcon::print, 18, QColor::fromRgba(TepaliColors::kSurface)));
    setButtonVariant(print, ButtonVariant::filled);
    connect(print, &QPushButton::clicked, this, [this] { _print(); });
    addAction(print);
    auto* scroll = new QScrollArea;
    setPageScroll(scroll);
    // The view is built from the member, because the parameter has been moved from by now.
    scroll->setWidget(centred(new CashReportView(m_report), kReportWidth));
    body()->addWidget(scroll);
}

QCoro::Task<> CashReportScreen::_print() {
    // Prints the copy this page holds, so what the history behind it loads in the meantime makes
    // no difference.
    auto printing = printCashReportFrom(this, m_data.printers(), m_report, m_worker);
    co_await std::move(printing);
}

} // namespace tepali
