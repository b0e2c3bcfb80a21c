#include "apps/tepali_pos/receipts/receipt_detail_rows.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStringList>

#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"
#include "tepali_ui/theme/tepali_theme.h"
#include "tepali_ui/theme/tepali_tone.h"

namespace tepali {

namespace {

/// A wrapping text in `role` that takes its colour from its palette, not from a tone: the colour of
/// a row's value follows the entry it shows.
QLabel* paletteColouredLabel(TextRole role) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(textFont(role));
    return label;
}

QVBoxLayout* rowsColumn(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

/// Makes `rows` as many as `count`, each shown, and hides those beyond: a detail that changes
/// keeps the widgets it had.
template <typename Row> void fitRows(QList<Row*>& rows, QVBoxLayout* column, qsizetype count) {
    while (rows.size() < count) {
        rows.append(new Row);
        column->addWidget(rows.last());
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i]->setVisible(i < count);
    }
}

} // namespace

/// A line (label and value) or a note across the row, in the sizes and weight of its kind. Its
/// fonts are set before it has a parent: a font set under a sheet's style sheet gives way to the
/// parent's font, so a row whose kind changes is replaced rather than restyled.
class ReceiptLines::Row : public QWidget {
public:
    explicit Row(const ReceiptEntry& entry)
        : m_kind(kindOf(entry)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::m);
        if (const auto* line = std::get_if<ReceiptLine>(&entry)) {
            m_label = label(QString(), line->bold ? TextRole::lineHeavy : TextRole::labelLarge, Tone::muted,
                            {}, {.wrap = true});
            m_value = paletteColouredLabel(line->bold ? TextRole::figureSmall : TextRole::lineHeavy);
            m_value->setAlignment(Qt::AlignRight | Qt::AlignTop);
            row->addWidget(m_label, 0, Qt::AlignTop);
            row->addWidget(m_value, 1);
        } else {
            const auto& note = std::get<ReceiptNote>(entry);
            m_value = paletteColouredLabel(note.role);
            row->addWidget(m_value, 1);
        }
    }

    /// What decides the fonts: a line plain or bold, or a note of a role.
    static int kindOf(const ReceiptEntry& entry) {
        if (const auto* line = std::get_if<ReceiptLine>(&entry)) {
            return line->bold ? -1 : -2;
        }
        return static_cast<int>(std::get<ReceiptNote>(entry).role);
    }
    int kind() const { return m_kind; }

    void set(const ReceiptEntry& entry) {
        if (const auto* line = std::get_if<ReceiptLine>(&entry)) {
            m_label->setText(line->label);
            m_value->setText(line->value);
            m_value->setObjectName(QStringLiteral("valor-") +
                                   line->label.trimmed().toLower().replace(u' ', u'-'));
            setColor(m_value, line->color.value_or(TepaliColors::kInk));
        } else {
            const auto& note = std::get<ReceiptNote>(entry);
            m_value->setText(note.text);
            m_value->setObjectName(note.key);
            setColor(m_value, note.color);
        }
    }

private:
    static void setColor(QLabel* label, QRgb color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
        palette.setColor(QPalette::Text, QColor::fromRgba(color));
        palette.setColor(QPalette::ButtonText, QColor::fromRgba(color));
        label->setPalette(palette);
    }

    int m_kind;
    QLabel* m_label = nullptr;
    QLabel* m_value = nullptr;
};

ReceiptLines::ReceiptLines(QWidget* parent)
    : QWidget(parent)
    , m_column(rowsColumn(this, Space::s)) {
    hide();
}

void ReceiptLines::setEntries(const QList<ReceiptEntry>& entries) {
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i < m_rows.size() && m_rows[i]->kind() == Row::kindOf(entries[i])) {
            m_rows[i]->set(entries[i]);
            m_rows[i]->show();
            continue;
        }
        auto* row = new Row(entries[i]);
        row->set(entries[i]);
        if (i < m_rows.size()) {
            delete m_column->replaceWidget(m_rows[i], row);
            delete m_rows[i];
            m_rows[i] = row;
        } else {
            m_column->addWidget(row);
            m_rows.append(row);
        }
    }
    for (qsizetype i = entries.size(); i < m_rows.size(); ++i) {
        m_rows[i]->hide();
    }
    setVisible(!entries.isEmpty());
}

/// One sold item: the quantity, the name over its options and note, the amount.
class ReceiptItems::Row : public QWidget {
public:
    Row()
        : m_quantity(label(QString(), TextRole::bodyHeavy, Tone::neutral, {}, {.wrap = true}))
        , m_name(label(QString(), TextRole::bodyStrong, Tone::neutral, {}, {.wrap = true}))
        , m_extras(label(QString(), TextRole::noteMedium, Tone::muted, {}, {.wrap = true}))
        , m_amount(label(QString(), TextRole::bodyStrong)) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Space::s + Space::xxs);
        m_quantity->setFixedWidth(34);
        row->addWidget(m_quantity, 0, Qt::AlignTop);
        auto* names = new QVBoxLayout;
        names->setSpacing(Space::xxs);
        names->addWidget(m_name);
        names->addWidget(m_extras);
        row->addLayout(names, 1);
        row->addWidget(m_amount, 0, Qt::AlignTop);
    }

    void set(const TicketItem& item) {
        m_quantity->setText(QString::number(item.quantity()) + u'×');
        m_name->setText(item.name());
        QStringList extras;
        for (const SelectedOption& option : item.selections()) {
            extras.append(option.optionName());
        }
        if (item.note()) {
            extras.append(QStringLiteral("Nota: ") + *item.note());
        }
        m_extras->setText(extras.join(QStringLiteral(" · ")));
        m_extras->setVisible(!extras.isEmpty());
        m_amount->setText((item.unitTotal() * item.quantity()).format());
    }

private:
    QLabel* m_quantity;
    QLabel* m_name;
    QLabel* m_extras;
    QLabel* m_amount;
};

ReceiptItems::ReceiptItems(QWidget* parent)
    : QWidget(parent)
    , m_column(rowsColumn(this, Space::s)) {
    hide();
}

void ReceiptItems::setItems(const QList<TicketItem>& items) {
    fitRows(m_rows, m_column, items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        m_rows[i]->set(items[i]);
    }
    setVisible(!items.isEmpty());
}

} // namespace tepali
