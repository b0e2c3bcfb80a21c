/*
 * Builds small status and settings widgets under the test theme and checks them from outside: by
 * counting divider children, by comparing label geometry and by reading pixels of a grabbed image.
 * The last test makes no comparison of its own and only saves a screenshot of many parts together.
 * Widgets placed in a window are owned by it through its layout, so they go when the test's local
 * window does.
 */
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tepali_ui/widgets/badge.h"
#include "tepali_ui/widgets/pos_dot.h"
#include "tepali_ui/widgets/pos_section_card.h"
#include "tepali_ui/widgets/primary_button.h"
#include "tepali_ui/widgets/settings_cards.h"
#include "tepali_ui/widgets/settings_status.h"
#include "tepali_ui/testing/screenshots.h"
#include "tepali_ui/testing/theme_fixture.h"

namespace tepali {
namespace {

using StatusPartsTest = ThemedTest;

int dividersIn(const QWidget& card) {
    // findChildren searches the whole subtree, so dividers nested deeper in a card count as well.
    return static_cast<int>(card.findChildren<HairlineDivider*>().size());
}

TEST_F(StatusPartsTest, SectionCardDividers) {
    const PosSectionCard untitled({new QLabel(QStringLiteral("Impresora de cocina"))});
    EXPECT_EQ(dividersIn(untitled), 0) << "no header, no top divider and none around one child";
    const PosSectionCard three(
        {new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b")), new QLabel(QStringLiteral("c"))},
        QStringLiteral("Impresoras"));
    // One under the header and two between the three children.
    EXPECT_EQ(dividersIn(three), 1 + 2);
    // The closing `false` is what is tested: these two children would otherwise have a divider
    // between them.
    const PosSectionCard plain({new QLabel(QStringLiteral("a")), new QLabel(QStringLiteral("b"))},
                               std::nullopt, nullptr, nullptr, false);
    EXPECT_EQ(dividersIn(plain), 0);
}

TEST_F(StatusPartsTest, InfoCardWrapsLongValuesAndKeepsLabelsAtTheTop) {
    QWidget window;
    auto* card =
        new SettingsInfoCard(QStringLiteral("Equipo"),
                             {{QStringLiteral("Nombre"), QStringLiteral("Caja principal")},
                              {QStringLiteral("Dirección"),
                               QStringLiteral("Avenida Larco 1234, Miraflores, Lima, frente al parque")}});
    (new QVBoxLayout(&window))->addWidget(card);
    // Narrow enough that the long address cannot fit on one line in its half of the row.
    window.resize(340, 300);
    window.show();
    const QList<QLabel*> labels = card->findChildren<QLabel*>();
    // Matches the whole text and gives null when no label has it, which the assertion below
    // catches before the pointers are used.
    const auto byText = [&](const QString& text) {
        for (QLabel* label : labels) {
            if (label->text() == text) {
                return label;
            }
        }
        return static_cast<QLabel*>(nullptr);
    };
    QLabel* address = byText(QStringLiteral("Dirección"));
    QLabel* value = byText(QStringLiteral("Avenida Larco 1234, Miraflores, Lima, frente al parque"));
    ASSERT_TRUE(address && value);
    // Asks for about two lines with 4 to spare: if the one-line label is 20 high, the value must
    // be higher than 36.
    EXPECT_GT(value->height(), 2 * address->height() - 4) << "the long value wraps";
    // Both labels are direct children of the card, so their geometries use the same coordinates.
    EXPECT_EQ(address->geometry().top(), value->geometry().top()) << "the label stays at the row's top";
    EXPECT_GT(value->geometry().left(), address->geometry().left());
}

TEST_F(StatusPartsTest, PrimaryButtonWithoutActionIsDisabledAndShowsNoGradient) {
    QWidget window;
    int pressed = 0;
    // Asks for the gradient but gives no action, so the disabled look has to win over the
    // gradient.
    auto* gradient = new TepaliPrimaryButton(QStringLiteral("Vincular"), nullptr, true, true);
    auto* filled = new TepaliPrimaryButton(
        QStringLiteral("Cobrar"), [&pressed] { ++pressed; }, true);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(gradient);
    column->addWidget(filled);
    window.resize(300, 160);
    window.show();
    EXPECT_FALSE(gradient->isEnabled());
    const QImage image = gradient->grab().toImage();
    // This point and its mirror image, at width - 1 - 6, lie near the two ends and above the text.
    // The same colour at both shows that no gradient runs across the button.
    EXPECT_EQ(image.pixel(6, 4), 0xFFF0EFF4u);
    EXPECT_EQ(image.pixel(image.width() - 7, 4), 0xFFF0EFF4u);
    // click() calls the action before it returns, so the count can be read on the next line.
    filled->click();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(filled->grab().toImage().pixel(6, 4), 0xFF2B1654u);
}

TEST_F(StatusPartsTest, PartsForReview) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* statusRow = new QVBoxLayout;
    // One status for each SettingsTone value, so the picture shows the whole range in both the
    // label and the chip form.
    for (const SettingsStatus& status : {SettingsStatus{QStringLiteral("Conectada"), SettingsTone::ok},
                                         SettingsStatus{QStringLiteral("Imprimiendo"), SettingsTone::wait},
                                         SettingsStatus{QStringLiteral("Sin papel"), SettingsTone::problem},
                                         SettingsStatus{QStringLiteral("Sin usar"), SettingsTone::neutral}}) {
        // Created without a parent; addLayout below hands it to the column.
        auto* line = new QHBoxLayout;
        line->addWidget(new SettingsStatusLabel(status));
        line->addWidget(new SettingsStatusChip(status));
        statusRow->addLayout(line);
    }
    column->addLayout(statusRow);
    column->addWidget(new SettingsBanner(QStringLiteral("La impresora de cocina no responde"),
                                         SettingsTone::problem,
                                         new QPushButton(QStringLiteral("Reintentar"))));
    auto* tiles = new QHBoxLayout;
    tiles->addWidget(new SettingsIconTile(TepaliIcon::pointOfSale, QColor::fromRgba(0xFF2B1654),
                                          QColor::fromRgba(0xFFF3F0FA), 52));
    tiles->addWidget(new PosDot(QColor::fromRgba(0xFF15803D), 10));
    tiles->addWidget(new PosCheckMark);
    tiles->addWidget(new TepaliBadge(QStringLiteral("NUEVO"), QColor::fromRgba(0xFF2B1654), Qt::white));
    tiles->addStretch();
    column->addLayout(tiles);
    column->addWidget(new SettingsCard(QStringLiteral("Caja"), TepaliIcon::pointOfSale,
                                       new QLabel(QStringLiteral("Abierta desde las 08:00"))));
    // Neither title nor icon, which takes the plain boxed branch of SettingsCard, unlike the card
    // before it.
    column->addWidget(new SettingsCard(std::nullopt, std::nullopt, new QLabel(QStringLiteral("Sin título"))));
    column->addStretch();
    window.resize(420, 640);
    window.show();
    saveScreenshot(&window, QStringLiteral("status-parts"));
}

} // namespace
} // namespace tepali
