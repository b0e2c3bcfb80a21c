#include "apps/tepali_pos/sale/options/modifier_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "apps/tepali_pos/common/format/name_initial.h"
#include "apps/tepali_pos/common/adaptive_sheet.h"
#include "apps/tepali_pos/sale/parts/await_sheet.h"
#include "apps/tepali_pos/sale/parts/discard.h"
#include "apps/tepali_pos/sale/parts/drag_strip.h"
#include "apps/tepali_pos/sale/options/modifier_group_card.h"
#include "apps/tepali_pos/common/network_image.h"
#include "apps/tepali_pos/sale/options/plate_controls.h"
#include "apps/tepali_pos/sale/options/plate_summary_card.h"
#include "apps/tepali_pos/sale/parts/quantity_stepper.h"
#include "apps/tepali_pos/sale/parts/sheet_parts.h"
#include "tepali_ui/widgets/elided_label.h"
#include "tepali_ui/widgets/rounded_surface.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/gradient_button.h"
#include "tepali_ui/widgets/tepali_icon.h"
#include "tepali_ui/widgets/window_layer.h"
#include "tepali_ui/widgets/page_scroll.h"
#include "tepali_ui/widgets/kept_room.h"
#include "tepali_ui/input/enter_key.h"
#include "tepali_ui/widgets/layer_role.h"

namespace tepali {

namespace {

constexpr int kSide = Space::l + Space::xs;
constexpr int kNoteLimit = 120;
/// Below this height a bottom sheet scrolls as one.
constexpr int kShortScreen = 500;
/// Between the parts of the plates' band.
constexpr int kBandGap = Space::s + Space::xxs;

/// Whether Enter pressed with `focus` may confirm: nothing focused, or a text field, or a plain
/// container; a focused button, segment or option handles Enter itself.
bool enterConfirmsWith(const QWidget* focus) {
    return focus == nullptr || qobject_cast<const QAbstractButton*>(focus) == nullptr;
}

/// The small print under the note.
QLabel* noteSmallPrint(const QString& text) {
    return label(text, TextRole::smallPrint, Tone::muted);
}

} // namespace

/// The scroll area of the sheet's body, which can keep room for a part of the sheet still hidden,
/// and keeps the room of its scroll bar whether the bar shows or not: a footer that grows over the
/// options makes them scroll without narrowing their tiles.
class BodyScroll : public QScrollArea {
public:
    BodyScroll() {
        // The area shows and hides the bar's holder, not the bar.
        verticalScrollBar()->parentWidget()->installEventFilter(this);
        keepBarRoom();
    }

    int keptRoom() const { return m_keptRoom; }
    void setKeptRoom(int room) {
        if (room != m_keptRoom) {
            m_keptRoom = room;
            updateGeometry();
        }
    }
    QSize sizeHint() const override { return QScrollArea::sizeHint() + QSize(0, m_keptRoom); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == verticalScrollBar()->parentWidget() &&
            (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
            keepBarRoom();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void keepBarRoom() {
        const QScrollBar* bar = verticalScrollBar();
        setViewportMargins(0, 0, bar->isVisibleTo(this) ? 0 : bar->sizeHint().width(), 0);
    }

    int m_keptRoom = 0;
};

ModifierSheet::ModifierSheet(ModifierSheetInput input, AdaptiveSheet* sheet)
    : m_state(std::move(input))
    , m_sheet(sheet) {
    setObjectName(QStringLiteral("hoja-opciones"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* header = buildHeader();

    // The band that a second dish shows stands in the footer over the stepper, its parts growing
    // upwards from there: the footer keeps its place at the bottom and only the options' view gets
    // lower, so that neither the options nor the buttons move, and no room stands empty for it
    // while there is one dish.
    m_band = new QWidget;
    m_band->setObjectName(QStringLiteral("banda-platos"));
    m_band->hide();
    m_bandLayout = new QVBoxLayout(m_band);
    m_bandLayout->setContentsMargins(0, 0, 0, 0);
    m_bandLayout->setSpacing(kBandGap);
    // Which plate the options show, over the row of plates.
    m_plateLine = label({}, TextRole::titleMediumHeavy, Tone::brand);
    m_plateLine->hide();
    m_bandLayout->addWidget(m_plateLine);

    m_scroll = new BodyScroll;
    m_scroll->setObjectName(QStringLiteral("cuerpo-opciones"));
    setPageScroll(m_scroll);
    auto* body = new QWidget;
    body->setAutoFillBackground(true);
    QPalette grey = body->palette();
    grey.setColor(QPalette::Window, QColor::fromRgba(TepaliColors::kPage));
    body->setPalette(grey);
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(kSide, Space::l, kSide, Space::l);
    m_bodyLayout->setSpacing(Space::m);
    m_choices = buildChoices();
    m_bodyLayout->addWidget(m_choices);
    m_bodyLayout->addWidget(buildNoteCard());
    // Below the note, the last control, so that parting the plates moves none of them.
    m_summary = new PlateSummaryCard;
    m_summary->hide();
    m_bodyLayout->addWidget(m_summary);
    m_bodyLayout->addStretch(1);
    QWidget* footer = buildFooter();
    if (scrollsAsOne()) {
        // On a short screen the header and the footer would leave the groups no room: everything
        // scrolls together.
        auto* whole = new QWidget;
        auto* parts = new QVBoxLayout(whole);
        parts->setContentsMargins(0, 0, 0, 0);
        parts->setSpacing(0);
        for (QWidget* part : {header, body, footer}) {
            parts->addWidget(part);
        }
        m_scroll->setWidget(whole);
        column->addWidget(m_scroll, 1);
    } else {
        m_scroll->setWidget(body);
        for (QWidget* part : {header, static_cast<QWidget*>(m_scroll), footer}) {
            column->addWidget(part, part == m_scroll ? 1 : 0);
        }
    }

    refresh();
    m_keys.filterEvents([this](QObject* watched, QEvent* event) { return onApplicationKey(watched, event); });
}

bool ModifierSheet::scrollsAsOne() const {
    return !wide() && m_sheet != nullptr && m_sheet->parentWidget() != nullptr &&
           m_sheet->parentWidget()->window()->height() < kShortScreen;
}

bool ModifierSheet::wide() const {
    return m_sheet != nullptr && m_sheet->wide();
}

QSize ModifierSheet::sizeHint() const {
    const int width = 760;
    int height = 0;
    for (int i = 0; i < layout()->count(); ++i) {
        QWidget* part = layout()->itemAt(i)->widget();
        if (part == nullptr || (part->isHidden() && !part->sizePolicy().retainSizeWhenHidden())) {
            continue;
        }
        height += part == m_scroll ? bodyHeight() + m_scroll->keptRoom()
                                   : part->sizeHint().expandedTo(part->minimumSize()).height();
    }
    return {width, height};
}

int ModifierSheet::bodyHeight() const {
    const int height = m_scroll->widget()->sizeHint().height();
    if (m_summary->isHidden() || scrollsAsOne()) {
        return height;
    }
    // The summary of parted plates scrolls into view under the note: a sheet that grew for it would
    // move the footer's buttons down under the finger.
    return height - m_summary->sizeHint().height() - m_bodyLayout->spacing();
}

QWidget* ModifierSheet::buildHeader() {
    const Product& product = m_state.product();
    auto* header = new HairlineBand(true);
    header->setObjectName(QStringLiteral("cabecera-opciones"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(kSide, Space::l, wide() ? Space::m + Space::xxs : kSide, Space::l);
    row->setSpacing(Space::m + Space::xxs);
    if (m_state.input().photo) {
        const int size = wide() ? 64 : 56;
        auto* thumb = new NetworkImage(nameInitial(product.name()), Radius::control);
        thumb->setObjectName(QStringLiteral("foto-producto"));
        thumb->setLetterPixelSize(size / 2);
        thumb->setLetterWhileLoading(true);
        thumb->setFixedSize(size, size);
        thumb->setAddress(m_state.input().photo);
        row->addWidget(thumb, 0, Qt::AlignTop);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(Space::xs);
    const QString titleText = m_state.editing() ? QStringLiteral("Editar ") + product.name() : product.name();
    auto* title = new ElidedLabel(titleText, 2);
    title->setObjectName(QStringLiteral("titulo-opciones"));
    TepaliTheme::setTextStyle(
        title, TepaliTheme::light().text(wide() ? TextRole::headlineSmall : TextRole::headlineNarrow));
    titles->addWidget(title);
    QLabel* price = label({}, TextRole::lineSemi, Tone::muted, QStringLiteral("precio-producto"));
    price->setTextFormat(Qt::RichText);
    if (m_state.input().openPrice) {
        price->setText(QStringLiteral("Precio libre: <b>%1</b>")
                           .arg(m_state.input().openPrice->format().toHtmlEscaped()));
    } else {
        price->setText(product.price().format().toHtmlEscaped());
    }
    titles->addWidget(price);
    row->addLayout(titles, 1);
    auto* close = new AdaptiveSheetClose(header);
    row->addWidget(close, 0, Qt::AlignTop);
    return header;
}

QWidget* ModifierSheet::buildNoteCard() {
    auto* card = new RoundedSurface(QColor::fromRgba(TepaliColors::kSurface), Radius::l,
                                    QColor::fromRgba(TepaliColors::kHairline));
    card->setObjectName(QStringLiteral("tarjeta-nota"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Space::l, Space::m + Space::xxs, Space::l, Space::m + Space::xxs);
    column->setSpacing(Space::xs + Space::xxs);
    column->addWidget(label(QStringLiteral("Nota para cocina (opcional)"), TextRole::bodyStrong));
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("nota-producto"));
    m_note->setPlaceholderText(QStringLiteral("Ej.: sin cebolla"));
    m_note->setMaxLength(kNoteLimit);
    m_note->setText(m_state.note());
    m_note->setMinimumHeight(48);
    column->addWidget(m_note);
    auto* under = new QHBoxLayout;
    m_noteHint = noteSmallPrint(QStringLiteral("Va en todos los platos"));
    under->addWidget(m_noteHint);
    under->addStretch(1);
    QLabel* counter = noteSmallPrint({});
    counter->setObjectName(QStringLiteral("contador-nota"));
    under->addWidget(counter);
    column->addLayout(under);
    const auto count = [this, counter] {
        counter->setText(QStringLiteral("%1/%2").arg(m_note->text().size()).arg(kNoteLimit));
    };
    count();
    connect(m_note, &QLineEdit::textChanged, this, [this, count](const QString& text) {
        m_state.setNote(text);
        count();
    });
    connect(m_note, &QLineEdit::returnPressed, this, [this] { submit(); });
    return card;
}

QWidget* ModifierSheet::buildFooter() {
    auto* footer = new HairlineBand(false);
    footer->setObjectName(QStringLiteral("pie-opciones"));
    setLayerRole(footer, LayerRole::actions);
    auto* column = new QVBoxLayout(footer);
    m_footerColumn = column;
    column->setContentsMargins(kSide, Space::m, kSide, Space::m + Space::xxs);
    column->setSpacing(Space::s);
    m_error = label({}, TextRole::bodyStrong, Tone::danger, QStringLiteral("error-producto"), {.wrap = true});
    column->addWidget(m_error);
    column->addWidget(m_band);
    auto* row = new QHBoxLayout;
    row->setSpacing(Space::m);
    m_stepper = new QuantityStepper(
        m_state.quantity(), 1,
        [this](int value) {
            m_state.setQuantity(value);
            refresh();
        },
        true);
    m_stepper->setObjectName(QStringLiteral("cantidad-producto"));
    row->addWidget(m_stepper);
    m_main = new QPushButton;
    m_main->setObjectName(m_state.editing() ? QStringLiteral("guardar-plato")
                                            : QStringLiteral("agregar-producto"));
    m_main->setAutoDefault(false);
    setMainAction(m_main);
    m_main->setCursor(Qt::PointingHandCursor);
    m_main->setMinimumHeight(56);
    m_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    TepaliGradientButton::styleFrom(QSize(0, 56)).applyTo(m_main);
    keepFilledLabelFitted(m_main);
    connect(m_main, &QPushButton::clicked, this, [this] { submit(); });
    row->addWidget(m_main, 1);
    column->addLayout(row);
    if (m_state.editing()) {
        auto* removeButton = new QPushButton(QStringLiteral("Quitar del pedido"));
        removeButton->setObjectName(QStringLiteral("quitar-plato"));
        removeButton->setAutoDefault(false);
        removeButton->setIcon(iconOf(TepaliIcon::close, 18, QColor::fromRgba(colorsOf(Tone::danger).ink)));
        setButtonVariant(removeButton, ButtonVariant::text);
        setTone(removeButton, Tone::danger);
        connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
        column->addWidget(removeButton, 0, Qt::AlignHCenter);
    }
    return footer;
}

void ModifierSheet::refresh() {
    showBand();
    showChoices();
    m_noteHint->setVisible(m_state.split());
    const std::optional<QString>& error = m_state.error();
    m_error->setVisible(error.has_value());
    m_error->setText(error.value_or(QString()));
    keepFooterRoom();
    m_stepper->setValue(m_state.quantity());
    // The label shrinks to one line when the button is narrow.
    m_main->setText(m_state.buttonLabel());
    fitFilledLabel(m_main);
}

void ModifierSheet::showBand() {
    const bool canSplit = m_state.canSplit();
    m_band->setVisible(canSplit);
    if (!canSplit) {
        return;
    }
    if (m_modeSwitch == nullptr) {
        m_modeSwitch = new ModeSwitch(m_state.split(), [this](bool on) {
            m_state.setSplit(on);
            refresh();
        });
        m_bandLayout->addWidget(m_modeSwitch, 0, Qt::AlignLeft);
    }
    m_modeSwitch->setSplit(m_state.split());
    if (m_plates == nullptr) {
        if (!m_state.split()) {
            return;
        }
        // Over the switch, so that the switch stays where it is when the plates part.
        m_plates = new DragStrip(Space::s);
        m_plates->setObjectName(QStringLiteral("fila-platos"));
        m_plates->row()->addStretch(1);
        m_bandLayout->insertWidget(1, m_plates);
    }
    m_plates->setVisible(m_state.split());
    if (!m_state.split()) {
        return;
    }
    const qsizetype plates = m_state.plates().size();
    while (m_plateChips.size() > plates) {
        PlateChip* chip = m_plateChips.takeLast();
        m_plates->row()->removeWidget(chip);
        discardLater(chip);
    }
    for (int i = 0; i < plates; ++i) {
        const bool selected = i == m_state.currentPlate();
        const bool complete = m_state.missingOf(m_state.plates()[i]).isEmpty();
        if (i < m_plateChips.size()) {
            m_plateChips[i]->setMarks(selected, complete, m_state.showMissing());
            continue;
        }
        auto* chip = new PlateChip(i + 1, selected, complete, m_state.showMissing(), [this, i] {
            m_state.showPlate(i);
            refresh();
        });
        // Before the stretch that keeps the chips on the left.
        m_plates->row()->insertWidget(i, chip, 0, Qt::AlignVCenter);
        chip->show();
        m_plateChips.append(chip);
    }
    QPointer<PlateChip> current = m_plateChips.value(m_state.currentPlate());
    QTimer::singleShot(0, m_plates, [plates = m_plates, current] { plates->centreOn(current); });
}

void ModifierSheet::keepFooterRoom() {
    // The error line, the plate's line, the row of plates and the switch grow the footer upwards
    // over the stepper and the main button. Kept in the body while hidden, their room is what the
    // footer takes when they show: the sheet keeps its height, and neither the options above nor
    // the buttons below move. The room lies under the options, where a view that scrolls anyway
    // gives it up unseen.
    const int gap = m_footerColumn->spacing();
    int room = m_error->isHidden() ? lineRoom(m_error) + gap : 0;
    if (m_state.product().hasModifiers()) {
        const bool split = m_state.split();
        if (m_band->isHidden()) {
            room += ModeSwitch::kHeight + gap;
        }
        if (m_band->isHidden() || !split) {
            room += lineRoom(m_plateLine) + kBandGap + DragStrip::kHeight + kBandGap;
        }
    }
    m_scroll->setKeptRoom(room);
}

QWidget* ModifierSheet::buildChoices() {
    auto* choices = new QWidget;
    auto* column = new QVBoxLayout(choices);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Space::m);
    const int tileWidth = wide() ? 170 : 150;
    for (const Modifier& modifier : m_state.product().modifiers()) {
        auto* card = new ModifierGroupCard(modifier, tileWidth);
        connect(card, &ModifierGroupCard::optionTapped, this,
                [this, modifier](const ModifierOption& option) { toggle(modifier, option); });
        column->addWidget(card);
        m_groupCards.append(card);
    }
    return choices;
}

void ModifierSheet::showChoices() {
    const bool split = m_state.split();
    // Only while shown do the plate's line and the summary answer to their keys, as parts made only
    // for several plates would.
    m_plateLine->setObjectName(split ? QStringLiteral("plato-actual") : QString());
    m_plateLine->setText(
        QStringLiteral("Plato %1 de %2").arg(m_state.currentPlate() + 1).arg(m_state.quantity()));
    m_plateLine->setVisible(split);
    const QList<Modifier>& modifiers = m_state.product().modifiers();
    for (qsizetype i = 0; i < m_groupCards.size(); ++i) {
        const Modifier& modifier = modifiers[i];
        std::optional<QString> error;
        if (m_state.flagged().contains(modifier.id())) {
            error = m_state.missingText(modifier);
        }
        m_groupCards[i]->setChoices(m_state.selected(modifier.id()), error);
    }
    m_summary->setObjectName(split ? QStringLiteral("resumen-platos") : QString());
    if (split) {
        m_summary->showPlates(m_state);
    }
    m_summary->setVisible(split);
    m_choices->setVisible(split || !m_groupCards.isEmpty());
}

void ModifierSheet::toggle(const Modifier& modifier, const ModifierOption& option) {
    if (m_state.toggle(modifier, option)) {
        refresh();
    }
}

void ModifierSheet::submit() {
    if (m_state.closing()) {
        return;
    }
    std::optional<QList<TicketItem>> lines = m_state.submit();
    if (lines) {
        close(std::move(*lines));
        return;
    }
    refresh();
    revealFlagged();
}

void ModifierSheet::remove() {
    if (std::optional<QList<TicketItem>> lines = m_state.remove()) {
        close(std::move(*lines));
    }
}

void ModifierSheet::close(QList<TicketItem> lines) {
    m_result = std::move(lines);
    if (m_sheet != nullptr) {
        m_sheet->pop(QVariant(true));
    }
}

void ModifierSheet::revealFlagged() {
    for (const Modifier& modifier : m_state.product().modifiers()) {
        if (!m_state.flagged().contains(modifier.id())) {
            continue;
        }
        // Its missing-choice line is enough in view: a group already in sight does not scroll its
        // tiles away from a finger that is about to pick one.
        const QString key = QStringLiteral("error-grupo-") + modifier.id();
        QTimer::singleShot(0, m_scroll, [this, key] {
            if (QWidget* line = m_choices->findChild<QWidget*>(key)) {
                m_scroll->ensureWidgetVisible(line, 0, 16);
            }
        });
        return;
    }
}

bool ModifierSheet::onApplicationKey(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) {
        return false;
    }
    const bool held = (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
    if (held && watched == m_note) {
        // The note's field answers Enter whatever is held: with Ctrl, Alt or Meta it does nothing.
        return true;
    }
    if (m_sheet == nullptr || !m_sheet->isVisible() || m_state.closing()) {
        return false;
    }
    if (!WindowLayer::isUncovered(m_sheet)) {
        return false;
    }
    if (held) {
        return false;
    }
    if (!enterConfirmsWith(QApplication::focusWidget())) {
        return false;
    }
    m_main->click();
    return true;
}

QCoro::Task<std::optional<QList<TicketItem>>> showModifierSheet(QWidget* context, ModifierSheetInput input) {
    AdaptiveSheetOptions options;
    options.maxWidth = 760;
    options.sheetColor = QColor::fromRgba(TepaliColors::kSurface);
    std::function<ModifierSheet*(AdaptiveSheet*)> make = [input = std::move(input)](AdaptiveSheet* host) {
        return new ModifierSheet(input, host);
    };
    std::function<std::optional<QList<TicketItem>>(const ModifierSheet&)> outcome =
        [](const ModifierSheet& sheet) { return sheet.result(); };
    auto shown = awaitSheet(context, make, outcome, options);
    co_return co_await std::move(shown);
}

} // namespace tepali
