#include "apps/tepali_pos/common/money_field.h"

#include <QLabel>
#include <QValidator>
#include <QVBoxLayout>

#include "tepali_ui/input/whole_text_focus.h"
#include "tepali_ui/theme/tepali_colors.h"
#include "tepali_ui/theme/tepali_label.h"
#include "tepali_ui/theme/tepali_space.h"

namespace tepali {

namespace {

bool isAmountCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',';
}

/// Drops what is typed or pasted that no amount holds, keeping the caret among what stays.
class AmountCharacters : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        position = static_cast<int>(amountCharacters(input.left(position)).size());
        input = amountCharacters(input);
        return Acceptable;
    }
};

} // namespace

QString amountCharacters(const QString& text) {
    QString kept;
    for (QChar c : text) {
        if (isAmountCharacter(c)) {
            kept += c;
        }
    }
    return kept;
}

void shapeAmountEdit(QLineEdit& edit, const QFont& figures, int height) {
    edit.setFont(figures);
    edit.setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto* prefix = new QLabel(QStringLiteral("S/ "), &edit);
    TepaliTheme::setTextStyle(prefix, {figures, QColor::fromRgba(TepaliColors::kMuted)});
    prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
    prefix->adjustSize();
    // The prefix sits inside the field's border, before the text: the field's left padding is 12.
    prefix->move(14, 0);
    prefix->setFixedHeight(height);
    edit.setTextMargins(prefix->width(), 0, 0, 0);
    edit.setMinimumHeight(height);
    edit.setValidator(new AmountCharacters(&edit));
    // The program writes these amounts (the part to pay, the cash that follows it): the first digit
    // typed starts a new amount rather than being added to the one written.
    selectWholeOnFocus(&edit);
}

MoneyField::MoneyField(const QString& label, bool autofocus, QWidget* parent)
    : QWidget(parent)
    , m_caption(tepali::label(label, TextRole::noteSemi, Tone::muted))
    , m_edit(new QLineEdit)
    , m_autofocus(autofocus) {
    m_caption->setBuddy(m_edit);
    m_edit->setAccessibleName(label);
    shapeAmountEdit(*m_edit, textFont(TextRole::figureMedium), 56);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Space::xs + Space::xxs);
    layout->addWidget(m_caption);
    layout->addWidget(m_edit);

    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_writing) {
            Q_EMIT amountChanged(Money::tryParse(text));
        }
    });
}

void MoneyField::setLabel(const QString& label) {
    m_caption->setText(label);
}

void MoneyField::showAmount(std::optional<Money> amount) {
    m_writing = true;
    showWritten(m_edit, amount ? amount->toInput() : QString());
    m_writing = false;
}

void MoneyField::focusAmount() {
    m_edit->setFocus(Qt::OtherFocusReason);
}

std::optional<Money> MoneyField::valueOf(const QLineEdit& edit) {
    return Money::tryParse(edit.text());
}

void MoneyField::showEvent(QShowEvent*) {
    if (m_autofocus) {
        m_edit->setFocus();
    }
}

} // namespace tepali
