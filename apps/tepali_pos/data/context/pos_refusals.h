#pragma once

#include <QString>

#include "tepali_core/invoicing/sale_document.h"

namespace tepali::refusals {

// Every refusal of the model's permission checks, and of the documents the business issues, worded once. The
// operations raise them through `PosData::_require` with the permission their table names; the texts are
// shown unchanged.

/// Taking dishes on the ticket under edit, saving a ticket to a table, reprinting a kitchen order,
/// accepting a QR order: `ordersCreate`.
QString takeOrders();
/// Moving or joining tables: `ordersCreate`.
QString moveTables();
/// Rejecting a QR order: `ordersCreate`.
QString answerOrders();
/// Marking a link order seen or rejecting it: `ordersCreate`.
QString attendOrders();
/// Loading a link order for charging: `paymentsRegister`.
QString loadOrderForCharging();
/// Voiding lines, tickets or receipts, checked on the authoriser: `ordersVoid`.
QString voidNotAllowed(const QString& authoriserName);
/// Charging a ticket: `paymentsRegister`.
QString chargeTicket();
/// Charging with a discount, checked on the discount's authoriser: `discountsApply`.
QString discountNotAllowed(const QString& authoriserName);
/// Claiming a payment alert, first check: `paymentsRegister`.
QString charge();
/// Claiming a payment alert, second check: `paymentAlertsView`.
QString usePaymentAlerts();
/// Reprinting a receipt, checked on the authoriser: `receiptsReprint`.
QString reprintNotAllowed(const QString& authoriserName);
/// Issuing a document again: `paymentsRegister`.
QString issueDocuments();
/// Saving a customer: `paymentsRegister`.
QString registerCustomers();
/// Opening the cash drawer: `paymentsRegister`.
QString openDrawer();
/// Opening the cash: `cashOpen`.
QString openCash();
/// Closing the cash: `cashClose`.
QString closeCash();
/// Cash in and cash out: `cashMovements`.
QString cashMovements();
/// The cash history and printing a cash report: `cashView`.
QString cashAccess();
/// Every change to this device's printers and receipt mode: `printersManage`.
QString configurePrinters();
/// Changing stock: `productsAvailability`.
QString stockNotAllowed(const QString& workerName);
/// Changing a product's availability: `productsAvailability`.
QString changeAvailability();
/// Unlinking the device, checked on the authorising administrator: `workersManage`.
QString unlinkNotAllowed(const QString& administratorName);

/// Charging or issuing again a boleta or factura the business does not issue (any other kind is
/// worded as boletas).
QString documentNotIssued(SaleDocumentKind kind);

} // namespace tepali::refusals
