#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QStringList>

namespace tepali {

/// A choice chip that shares one row with the others of its choice, as a phone's dialog shows a
/// choice it needs in sight at once: each takes an equal share of the row, and the chips of a row
/// draw their labels in one size, the chip's font scaled down until every label of `row` fits the
/// narrowest chip of the row in at most `lines` lines. Chosen, it is filled in the brand colour; its
/// border turns red while `setFieldError` marks it.
class RowChip : public QAbstractButton {
    Q_OBJECT
public:
    RowChip(const QString& text, QStringList row, int lines = 1, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    /// The font its label is drawn in, the same for every chip of its row.
    QFont labelFont() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    /// The chips of its row, itself among them once it has a parent.
    QList<RowChip*> rowChips() const;

    QStringList m_row;
    int m_lines;
};

} // namespace tepali
