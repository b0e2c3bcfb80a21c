#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QStringList>

namespace tepali {

/// A choice chip that shares one row with the others of its choice, as a phone's dialog shows a
/// choice it needs in sight at once: each takes an equal share of the row, and the chips of a row
/// draw their labels in one size, the chip's font scaled down until every label of `row` fits its
/// share in at most `lines` lines. Chosen, it is filled in the brand colour; its border turns red
/// while `setFieldError` marks it.
class RowChip : public QAbstractButton {
    Q_OBJECT
public:
    RowChip(const QString& text, QStringList row, int lines = 1, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_row;
    int m_lines;
    /// The label's font as fitted to the chip's width: a style sheet polishing the chip again (as
    /// `setFieldError` does) gives it back the font it had.
    QFont m_fitted;
};

} // namespace tepali
