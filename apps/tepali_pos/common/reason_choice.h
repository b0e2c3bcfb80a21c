#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QLineEdit;

namespace tepali {

/// The reason of an action: one chip per reason offered, then "Otro motivo", which shows a field
/// "Escribe el motivo" for a free text. The free text lives as long as the chooser, so choosing
/// another chip and then "Otro motivo" again shows what was typed before. Its key is "motivos".
class ReasonChoice : public QWidget {
    Q_OBJECT
public:
    static inline const QString kOther = QStringLiteral("Otro motivo");

    /// How the chips stand.
    enum class Arrangement {
        /// At their natural width, wrapping onto further rows.
        wrap,
        /// In one row, sharing its width, each label in at most two lines: a phone's dialog too
        /// short for their wrap shows them so in sight with what else it needs at once.
        oneRow,
    };

    explicit ReasonChoice(const QStringList& reasons, Arrangement arrangement = Arrangement::wrap,
                          QWidget* parent = nullptr);

    /// The chosen reason exactly as offered, or the free text trimmed when "Otro motivo" is chosen;
    /// none when nothing is chosen or the free text is blank.
    std::optional<QString> reason() const;
    /// Why `reason()` is missing: "Escribe el motivo" when "Otro motivo" is chosen, else
    /// "Elige el motivo".
    QString missingMessage() const;
    /// Where the reason is missing: the free text's field while "Otro motivo" is chosen, else the
    /// whole choice.
    QWidget* missingPart();
    /// Marks in red where the reason is missing, as `missingMessage()` words it: every chip while
    /// none is chosen, the free text's field while "Otro motivo" is; false takes the mark off.
    void markMissing(bool marked);

Q_SIGNALS:
    /// A chip was chosen or the free text changed.
    void edited();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();

    QStringList m_reasons;
    QButtonGroup* m_chips;
    QLineEdit* m_other;
    bool m_chipsMarked = false;
    bool m_otherMarked = false;
};

} // namespace tepali
