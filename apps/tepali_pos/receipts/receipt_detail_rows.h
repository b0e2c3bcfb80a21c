#pragma once

#include <optional>
#include <variant>

#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

#include "tepali_core/sale/ticket.h"
#include "tepali_ui/theme/tepali_theme.h"

class QLabel;
class QVBoxLayout;

namespace tepali {

/// One row of a receipt's detail: the label in grey, the value at the end.
struct ReceiptLine {
    QString label;
    QString value;
    bool bold = false;
    std::optional<QRgb> color{};
};

/// A grey or coloured remark across a row of a receipt's detail, in 13 pixels.
struct ReceiptNote {
    QString text;
    TextRole role = TextRole::noteMedium;
    QRgb color;
    QString key{};
};

using ReceiptEntry = std::variant<ReceiptLine, ReceiptNote>;

/// A column of lines and notes of a receipt's detail. It keeps the rows it made and writes the new
/// entries into them, so an open detail updates in place; a row is made again only where a line
/// turns bold or plain or into a note. It hides itself while it has none.
class ReceiptLines : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptLines(QWidget* parent = nullptr);

    void setEntries(const QList<ReceiptEntry>& entries);

private:
    class Row;

    QVBoxLayout* m_column;
    QList<Row*> m_rows;
};

/// The sold items of a receipt's detail: quantity, name with options and note, amount. Like
/// `ReceiptLines`, it keeps its rows and writes new items into them.
class ReceiptItems : public QWidget {
    Q_OBJECT
public:
    explicit ReceiptItems(QWidget* parent = nullptr);

    void setItems(const QList<TicketItem>& items);

private:
    class Row;

    QVBoxLayout* m_column;
    QList<Row*> m_rows;
};

} // namespace tepali
