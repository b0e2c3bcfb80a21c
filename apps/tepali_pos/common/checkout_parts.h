#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include "tepali_core/base/money.h"
#include "tepali_core/cash/payment.h"
#include "tepali_core/inbox/payment_alert.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"
#include "tepali_ui/widgets/tepali_icon.h"

class QLabel;

namespace tepali {

/// A place in the sheet whose content is built anew on every change; it hides itself when the
/// builder has nothing to show. The old content is released later, so a control may rebuild the
/// sheet from inside its own signal.
class RebuiltSlot : public QWidget {
    Q_OBJECT
public:
    explicit RebuiltSlot(std::function<QWidget*()> builder, QWidget* parent = nullptr);
    void rebuild();

private:
    std::function<QWidget*()> m_builder;
    QWidget* m_content = nullptr;
};

/// A section label: capitals, small, extra bold, muted, spaced out, more room above than below.
QWidget* sectionLabel(const QString& text);
/// A label at the left and an amount at the right; `tone` colours both, else a muted label and a
/// dark amount. With `onRemove`, a close button "Quitar descuento" keyed `removeKey` ends the line.
QWidget* amountLine(const QString& label, const QString& amount, std::optional<Tone> tone = std::nullopt,
                    std::function<void()> onRemove = {}, const QString& removeKey = {});
/// A text in `role`'s font, scaled down until it fits its width.
QLabel* fittingAmount(const QString& text, TextRole role, Tone tone, Qt::Alignment alignment);
/// The badge "Prueba" of an alert that only tried the link.
QLabel* testBadge();
/// A small icon button with a close mark and `tooltip`.
QAbstractButton* closeIconButton(const QString& tooltip, std::function<void()> onClick);

/// The icon of a payment method's kind.
TepaliIcon iconOfKind(PaymentKind kind);

/// One payment method: a 2-wide brand border, the tinted fill and the brand icon with the check mark
/// "metodo-elegido" when selected; a hairline, white and muted otherwise. In row form the icon stands
/// before the name; otherwise above it.
class MethodTile : public QAbstractButton {
    Q_OBJECT
public:
    MethodTile(const PaymentMethod& method, bool selected, bool rowForm, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PaymentKind m_kind;
    bool m_selected;
    bool m_rowForm;
};

/// Method tiles in rows of equal width (wide layout): with `width` available and `count` methods,
/// the number of columns and each tile's width.
struct TileGrid {
    int columns;
    int tileWidth;
};
TileGrid tileGrid(int width, int count);

/// Lays the method tiles in the grid of `tileGrid` for its own width.
class MethodTileGrid : public QWidget {
    Q_OBJECT
public:
    explicit MethodTileGrid(QList<MethodTile*> tiles, QWidget* parent = nullptr);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<MethodTile*> m_tiles;
};

/// One quick cash amount: "Exacto" or the amount; selected with a 1.5-wide brand border.
class QuickCashButton : public QAbstractButton {
    Q_OBJECT
public:
    QuickCashButton(const QString& label, bool selected, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
};

/// The change box "vuelto": "Vuelto" at the left, the change at the right, green above zero.
QWidget* changeBox(Money change, bool large);

/// One taken payment: method and amount, the received and change of cash, the attached alert, and
/// the button "Quitar pago" keyed `removeKey`.
QWidget* paymentLine(const Payment& payment, const std::optional<PaymentAlert>& alert,
                     std::function<void()> onRemove, const QString& removeKey);

/// One alert in the Yape section: its amount, sender, age and code, with `action` at its end.
QWidget* alertCard(const PaymentAlert& alert, const QDateTime& now, QWidget* action, bool highlighted,
                   const std::optional<QString>& header);

/// The outlined button that adds the customer of a document: "Cliente con RUC" for a factura,
/// "Agregar cliente" otherwise.
QAbstractButton* addCustomerButton(bool factura, const QString& key, std::function<void()> onClick);
/// Children at their natural width, left to right, wrapping onto new rows; `gap` between them.
class WrapRow : public QWidget {
    Q_OBJECT
public:
    explicit WrapRow(int gap = 8, QWidget* parent = nullptr);
    void add(QWidget* child);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Places the children for `width` (only when `place`) and answers the height they take.
    int arrange(int width, bool place) const;

    int m_gap;
    QList<QWidget*> m_children;
};

/// A rounded box with a border of `borderWidth`, filled with `fill`.
class CheckoutBox : public QWidget {
    Q_OBJECT
public:
    CheckoutBox(QRgb fill, QRgb border, qreal borderWidth, int radius, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb m_fill;
    QRgb m_border;
    qreal m_borderWidth;
    int m_radius;
};

} // namespace tepali
