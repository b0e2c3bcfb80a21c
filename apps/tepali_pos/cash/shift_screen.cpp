/*
 * Draws the cash page as a scrolling column: a header at index 0, a body at index 1 and a stretch
 * below. A change in the business, the cash, the printers or the tickets runs `rebuild`, which
 * replaces the header when the drawer button comes or goes and the body when its `BodyFacts`
 * differ. The body is a notice, the closed cash or the open session, by the worker's permissions
 * and the session. Buttons start coroutines that hand over to dialogs, another screen or the
 * printer; these don't redraw the page when they end, which is left to the change signals.
 */
#include "apps/tepali_pos/cash/shift_screen.h"

#include <utility>

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "apps/tepali_pos/data/business/pos_business.h"
#include "apps/tepali_pos/data/cash/pos_cash.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/data/printing/pos_printers.h"
#include "apps/tepali_pos/data/tickets/pos_tickets.h"
#include "apps/tepali_pos/cash/cash_flows.h"
#include "apps/tepali_pos/cash/cash_history_screen.h"
#include "apps/tepali_pos/cash/cash_drawer_button.h"
#include "apps/tepali_pos/common/raised_card.h"
#include "apps/tepali_pos/cash/cash_report_view.h"
#include "apps/tepali_pos/common/destination_page.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

/// Two parts in a row from `breakpoint` pixels wide, the second taking its own width; under it
/// below that.
class SideBySide : public QWidget {
public:
    // Starts stacked; the first resize event picks the real direction. With a breakpoint of 600, a
    // width of 599 stacks the parts and 600 puts them in a row. The first part has the stretch and
    // takes the spare room.
    SideBySide(QWidget* first, QWidget* second, int breakpoint)
        : m_breakpoint(breakpoint)
        , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this)) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(Space::m);
        m_layout->addWidget(first, 1);
        m_layout->addWidget(second, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const auto direction =
            event->size().width() >= m_breakpoint ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Changing the direction makes the layout compute again, so it is done just when the width
        // crosses the breakpoint and not on every step of a resize.
        if (direction != m_layout->direction()) {
            m_layout->setDirection(direction);
        }
    }

private:
    int m_breakpoint;
    QBoxLayout* m_layout;
};

// Builds a card without a parent, which the caller must put in a layout. `button` may be null:
// then neither it nor the gap above it is added.
QWidget* notice(TepaliIcon icon, const QString& title, const QString& text, QWidget* button) {
    auto* card = new RaisedCard;
    card->setObjectName(QStringLiteral("aviso-caja"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(Space::l + Space::xs + Space::xxs, Space::l + Space::xs,
                            Space::l + Space::xs + Space::xxs, Space::xl + Space::xs);
    row->setSpacing(Space::l);
    row->addWidget(new SettingsIconTile(icon, QColor::fromRgba(TepaliColors::kBrandPurple),
                                        QColor::fromRgba(TepaliColors::kBrandTint), 52),
                   0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(Space::xs + Space::xxs);
    column->addWidget(tepali::label(title, TextRole::figureSmall, Tone::neutral,
                                    QStringLiteral("titulo-aviso-caja"), {.wrap = true}));
    column->addWidget(tepali::label(text, TextRole::labelLarge, Tone::muted,
                                    QStringLiteral("texto-aviso-caja"), {.wrap = true}));
    if (button) {
        column->addSpacing(Space::s);
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    return card;
}

QPushButton* outlined(const QString& text, const QString& key, const QIcon& icon) {
    auto* button = new QPushButton(text);
    button->setObjectName(key);
    button->setAutoDefault(false);
    button->setIcon(icon);
    setButtonVariant(button, ButtonVariant::outlined);
    return button;
}

QIcon brandIcon(TepaliIcon icon) {
    return iconOf(icon, 18, QColor::fromRgba(TepaliColors::kBrandPurple));
}

// Spanish needs another noun and verb for one table, so 1 has its own sentence, while 3 gives "3
// mesas abiertas: ... pasan". Zero would read "0 mesas abiertas"; `openBody` doesn't call this
// then.
QString openTicketsNote(qsizetype count) {
    if (count == 1) {
        return QStringLiteral("1 mesa abierta: si cierras la caja, pasa a la siguiente sesión.");
    }
    return QString::number(count) +
           QStringLiteral(" mesas abiertas: si cierras la caja, pasan a la siguiente sesión.");
}

} // namespace

ShiftScreen::ShiftScreen(PosData& model, PosWorker worker, QWidget* parent)
    : QWidget(parent)
    , m_data(model)
    , m_worker(std::move(worker))
    , m_scroll(new QScrollArea)
    , m_column(nullptr) {
    setObjectName(QStringLiteral("pagina-shift"));
    m_column = destinationColumn(this, m_scroll, QStringLiteral("contenido-turno"), 20);
    // Added before the first `rebuild`, which inserts at 0 and 1 and so pushes the stretch down.
    // It takes the spare height, and a short body stays at the top.
    m_column->addStretch(1);
    // The page is complete before a signal can arrive. Later calls come from the four models
    // below, and many of them change nothing on screen.
    rebuild();
    connect(&m_data.business(), &PosBusiness::changed, this, &ShiftScreen::rebuild);
    connect(&m_data.cash(), &PosCash::changed, this, &ShiftScreen::rebuild);
    connect(&m_data.printers(), &PosPrinters::changed, this, &ShiftScreen::rebuild);
    connect(&m_data.tickets(), &PosTickets::changed, this, &ShiftScreen::rebuild);
}

void ShiftScreen::rebuild() {
    // Read before anything is replaced, because a change in the column's height can move the bar.
    // It is put back at the end, so a sale arriving while someone reads the movements doesn't
    // throw them to the top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    const bool drawer = m_data.printers().canOpenCashDrawer(m_worker);
    // `m_drawerShown` starts empty, and an empty optional differs from both true and false, so the
    // first call always builds the header.
    if (m_drawerShown != drawer) {
        // Must be set before `header()` runs, since that reads it to decide on the drawer button.
        m_drawerShown = drawer;
        if (m_header) {
            // The signal that led here may come from a press on a button inside this header, so it
            // is deleted later, from the event loop, and not under the running handler. Hiding it
            // takes it off the page until then.
            m_header->hide();
            m_header->deleteLater();
        }
        // Also points `m_businessLine` at the new label, so it must come before the text is set
        // below.
        m_header = header();
        m_column->insertWidget(0, m_header);
    }
    // The header stays while the drawer does; the business it names may change under it.
    m_businessLine->setText(QStringLiteral("Sesión de caja de ") + m_data.businessName());
    BodyFacts facts = bodyFacts();
    // The check on `m_body` matters on the first call: a worker without cash access, or a cash
    // with no session and no open tickets, gives facts equal to the default ones, and without the
    // check no body would ever be made.
    if (m_body && facts == m_bodyFacts) {
        return;
    }
    m_bodyFacts = std::move(facts);
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body();
    // The old body stays in the layout, hidden, until it is deleted. Inserting at 1 puts the new
    // one right under the header whatever still waits behind it.
    m_column->insertWidget(1, m_body);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Must cover what `body()` reads from the model: a value shown there but left out here would go
// stale on screen. Without the permission to view the cash the facts stay at their defaults, so
// the notice is made once and later changes leave it alone.
ShiftScreen::BodyFacts ShiftScreen::bodyFacts() const {
    if (!m_worker.can(Permission::cashView)) {
        return {};
    }
    const std::optional<CashSession>& session = m_data.cash().cashSession();
    return {.session = session,
            .report = session ? std::optional(m_data.cash().reportOf(*session)) : std::nullopt,
            .openTickets = m_data.tickets().openTickets().size()};
}

// Leaves the business line empty, since `rebuild` fills it in on each call. The permissions come
// from the worker, fixed for the life of the screen, so the drawer is the one thing that can
// change the buttons.
QWidget* ShiftScreen::header() {
    auto* titles = new QWidget;
    auto* column = new QVBoxLayout(titles);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::xxs);
    QLabel* title = tepali::label(QStringLiteral("Turno"), TextRole::headlineSmall, Tone::brand,
                                  QStringLiteral("titulo-destino"));
    column->addWidget(title);
    m_businessLine = tepali::label(QString(), TextRole::labelLarge, Tone::muted,
                                   QStringLiteral("negocio-turno"), {.wrap = true});
    column->addWidget(m_businessLine);
    QList<QWidget*> buttons;
    if (*m_drawerShown) {
        buttons.append(new CashDrawerButton(m_data.printers(), m_worker, false));
    }
    if (m_worker.can(Permission::cashView)) {
        QPushButton* history =
            outlined(QStringLiteral("Historial de cajas"), QStringLiteral("historial-cajas"),
                     iconOf(TepaliIcon::history, 18, QColor::fromRgba(TepaliColors::kBrandPurple)));
        connect(history, &QPushButton::clicked, this, [this] { _history(); });
        buttons.append(history);
    }
    // With no buttons the titles go back as they are, without an empty row beside or under them.
    if (buttons.isEmpty()) {
        return titles;
    }
    // Two buttons fit side by side on the narrowest window, where they stand under the title.
    auto* wrap = new QWidget;
    wrap->setObjectName(QStringLiteral("acciones-turno"));
    auto* row = new QHBoxLayout(wrap);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Space::s);
    for (QWidget* button : buttons) {
        row->addWidget(button);
    }
    return new SideBySide(titles, wrap, 600);
}

// Permission is checked first, so a role without it never sees figures. The model's one session
// may be open or already closed; a closed one goes to `closedBody`, which shows it as the last
// close.
QWidget* ShiftScreen::body() {
    if (!m_worker.can(Permission::cashView)) {
        return noAccessBody();
    }
    const std::optional<CashSession>& session = m_data.cash().cashSession();
    if (session && session->isOpen()) {
        return openBody(*session);
    }
    return closedBody();
}

QWidget* ShiftScreen::noAccessBody() {
    return notice(TepaliIcon::settings, QStringLiteral("Tu rol no tiene acceso a la caja"),
                  QStringLiteral("Pide a la cajera o al administrador que abra o cierre la caja."), nullptr);
}

// The notice and the last close are separate: a worker who can't open the cash gets another text
// and no button, but still sees the last close and can print it.
QWidget* ShiftScreen::closedBody() {
    const bool opens = m_worker.can(Permission::cashOpen);
    TepaliPrimaryButton* open = nullptr;
    if (opens) {
        open = new TepaliPrimaryButton(
            QStringLiteral("Abrir caja"), [this] { _open(); }, false, true);
        open->setObjectName(QStringLiteral("abrir-caja"));
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::l);
    column->addWidget(notice(
        TepaliIcon::pointOfSale, QStringLiteral("La caja está cerrada"),
        opens ? QStringLiteral("Ábrela con el efectivo inicial para empezar a cobrar.")
              : QStringLiteral("Tu rol no abre la caja: pide a la cajera o al administrador que la abra."),
        open));
    // `body()` sends open sessions elsewhere, so a session found here is closed. It is empty when
    // the model holds none, and then the notice stands alone.
    const std::optional<CashSession>& last = m_data.cash().cashSession();
    if (last) {
        QPushButton* print = outlined(QStringLiteral("Imprimir cierre"),
                                      QStringLiteral("imprimir-ultimo-cierre"), brandIcon(TepaliIcon::print));
        connect(print, &QPushButton::clicked, this, [this] { _print(); });
        QLabel* title = tepali::label(QStringLiteral("Último cierre"), TextRole::figureSmall, Tone::neutral,
                                      QStringLiteral("ultimo-cierre"), {.wrap = true});
        column->addSpacing(Space::xs);
        column->addWidget(new SideBySide(title, print, 480));
        column->addWidget(new CashReportView(m_data.cash().reportOf(*last)));
    }
    return body;
}

// Print is there for whoever can view the cash; the two movements and the close each need their
// own permission. A worker who can only view gets one button, one with every permission gets four,
// in the order they are appended.
QWidget* ShiftScreen::openBody(const CashSession& session) {
    QList<QWidget*> actions;
    if (m_worker.can(Permission::cashMovements)) {
        QPushButton* in = outlined(QStringLiteral("Entrada de efectivo"), QStringLiteral("entrada-efectivo"),
                                   brandIcon(TepaliIcon::plusCircle));
        connect(in, &QPushButton::clicked, this, [this] { _movement(CashMovementKind::cashIn); });
        QPushButton* out = outlined(QStringLiteral("Salida de efectivo"), QStringLiteral("salida-efectivo"),
                                    brandIcon(TepaliIcon::minusCircle));
        connect(out, &QPushButton::clicked, this, [this] { _movement(CashMovementKind::cashOut); });
        actions << in << out;
    }
    QPushButton* print = outlined(QStringLiteral("Imprimir reporte"), QStringLiteral("imprimir-caja"),
                                  brandIcon(TepaliIcon::print));
    connect(print, &QPushButton::clicked, this, [this] { _print(); });
    actions.append(print);
    if (m_worker.can(Permission::cashClose)) {
        auto* close = new QPushButton(QStringLiteral("Cerrar caja"));
        close->setObjectName(QStringLiteral("cerrar-caja"));
        close->setAutoDefault(false);
        close->setIcon(iconOf(TepaliIcon::lock, 18, QColor::fromRgba(TepaliColors::kSurface)));
        setButtonVariant(close, ButtonVariant::filled);
        // Beside "Imprimir reporte" on a phone's row: the main action of the turn stays in view
        // over the navigation without scrolling.
        setStyleProperty(close, "look", QStringLiteral("inWrap"));
        // The lambda keeps its own copy of the session, because the reference given to `openBody`
        // belongs to the model, which may change while the button is on screen.
        connect(close, &QPushButton::clicked, this, [this, session] { _close(session); });
        actions.append(close);
    }
    // With no open tickets the note stays empty and the report ends without one.
    const qsizetype tickets = m_data.tickets().openTickets().size();
    std::optional<QString> note;
    if (tickets > 0) {
        note = openTicketsNote(tickets);
    }
    return new CashReportView(m_data.cash().reportOf(session), actions, note);
}

// Like the other flows here, it does nothing after the wait. If the session was opened, the cash
// model's `changed` signal redraws the page; if the dialog was dismissed, the page is already
// right.
QCoro::Task<> ShiftScreen::_open() {
    auto opening = openCashWithDialog(this, m_data, m_worker);
    co_await std::move(opening);
}

// One flow serves both buttons, and `kind` tells cash in from cash out.
QCoro::Task<> ShiftScreen::_movement(CashMovementKind kind) {
    auto moving = moveCashWithDialog(this, m_data, m_worker, kind);
    co_await std::move(moving);
}

// Takes the session by value so that it lives in the coroutine's frame. A ticket changing while
// the dialog is open can replace the body and delete the button, along with the copy its lambda
// holds.
QCoro::Task<> ShiftScreen::_close(CashSession session) {
    auto closing = closeCashWithDialog(this, m_data, m_worker, std::move(session));
    co_await std::move(closing);
}

QCoro::Task<> ShiftScreen::_history() {
    auto opening = CashHistoryScreen::open(this, m_data, m_worker);
    co_await std::move(opening);
}

// Serves both the open and the closed body, and reads the session at the moment of the press. With
// no session it ends without printing.
QCoro::Task<> ShiftScreen::_print() {
    const std::optional<CashSession>& session = m_data.cash().cashSession();
    if (!session) {
        co_return;
    }
    // The report is made before the wait and handed over, so `session`, a reference into the
    // model, isn't read once other events can change it.
    auto printing = printCashReportFrom(this, m_data.printers(), m_data.cash().reportOf(*session), m_worker);
    co_await std::move(printing);
}

} // namespace tepali
