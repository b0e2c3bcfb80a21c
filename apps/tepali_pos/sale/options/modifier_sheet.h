#pragma once

#include <optional>

#include <QList>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/sale/options/modifier_sheet_state.h"
#include "tepali_ui/widgets/application_watch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tepali {

class AdaptiveSheet;
class BodyScroll;
class DragStrip;
class ModeSwitch;
class ModifierGroupCard;
class PlateChip;
class PlateSummaryCard;
class QuantityStepper;

/// The dish options sheet: the header with the photo, name and price, the plates band while there
/// is more than one dish, one card per modifier group, the kitchen note, the summary of differing
/// plates and the footer with the quantity and the main button. Enter confirms while nothing but a
/// text field has the focus and no other dialog stands over the sheet.
class ModifierSheet : public QWidget {
    Q_OBJECT
public:
    ModifierSheet(ModifierSheetInput input, AdaptiveSheet* sheet);

    const ModifierSheetState& state() const { return m_state; }
    /// The lines given back: to add, to put in the edited line's place, or none to remove it.
    const std::optional<QList<TicketItem>>& result() const { return m_result; }

    QSize sizeHint() const override;

private:
    /// Enter typed anywhere while the sheet is on top; answers whether it took the key.
    bool onApplicationKey(QObject* watched, QEvent* event);
    QWidget* buildHeader();
    QWidget* buildNoteCard();
    QWidget* buildFooter();
    /// Shows the state through the band, the groups, the summary and the footer.
    void refresh();
    /// Shows the same-or-different switch and the plates band, its chips made for the plates that came.
    void showBand();
    /// Keeps in the body the room of the footer's parts still hidden: the error line and the plates'
    /// band with its plate line and row of plates.
    void keepFooterRoom();
    /// The shown plate's line and one card a modifier group.
    QWidget* buildChoices();
    /// Shows the state through the plate's line, the group cards and the summary.
    void showChoices();
    void toggle(const Modifier& modifier, const ModifierOption& option);
    void submit();
    void remove();
    void close(QList<TicketItem> lines);
    /// Brings the group of the first flagged modifier into view once it is laid out.
    void revealFlagged();
    bool wide() const;
    bool scrollsAsOne() const;
    /// The height the body asks of the sheet: all of it but the summary of parted plates.
    int bodyHeight() const;

    ModifierSheetState m_state;
    QPointer<AdaptiveSheet> m_sheet;
    std::optional<QList<TicketItem>> m_result;
    QWidget* m_band;
    QVBoxLayout* m_bandLayout;
    QVBoxLayout* m_footerColumn = nullptr;
    ModeSwitch* m_modeSwitch = nullptr;
    DragStrip* m_plates = nullptr;
    QList<PlateChip*> m_plateChips;
    BodyScroll* m_scroll;
    QWidget* m_choices = nullptr;
    QLabel* m_plateLine = nullptr;
    /// In the order of the product's modifiers.
    QList<ModifierGroupCard*> m_groupCards;
    PlateSummaryCard* m_summary = nullptr;
    QVBoxLayout* m_bodyLayout;
    QLineEdit* m_note;
    QLabel* m_noteHint;
    QLabel* m_error;
    QuantityStepper* m_stepper;
    QPushButton* m_main;
    ApplicationWatch m_keys;
};

/// Opens the dish options sheet over `context`'s window and answers its lines (empty: remove the
/// edited line), or none when it was closed without a result.
QCoro::Task<std::optional<QList<TicketItem>>> showModifierSheet(QWidget* context, ModifierSheetInput input);

} // namespace tepali
