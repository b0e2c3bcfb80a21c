// Where the tables sheet, the table picker, the charge and the voids join the sale screen.

#include "apps/tepali_pos/screens/sale/sale_screen.h"

namespace tepali {

QCoro::Task<std::optional<QString>> SaleScreen::openTablesSheet() {
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SaleScreen::pickTable(QString) {
    co_return std::nullopt;
}

QCoro::Task<> SaleScreen::startCharge() {
    co_return;
}

QCoro::Task<> SaleScreen::voidLine(QString) {
    co_return;
}

QCoro::Task<> SaleScreen::voidTicket() {
    co_return;
}

} // namespace tepali
