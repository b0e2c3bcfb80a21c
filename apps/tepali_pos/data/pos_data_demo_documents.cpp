#include "apps/tepali_pos/data/pos_data.h"

#include <utility>

namespace tepali {

ElectronicDocument PosData::_demoCopy(const ElectronicDocument& document, ElectronicDocumentStatus status,
                                      std::optional<FiscalVoidMode> voidMode, std::optional<QString> voidState,
                                      std::optional<QString> replacedBy) {
    return ElectronicDocument({
        .id = document.id(),
        .receiptId = document.receiptId(),
        .ticketId = document.ticketId(),
        .kind = document.kind(),
        .status = status,
        .createdAt = document.createdAt(),
        .referenceId = document.referenceId(),
        .customer = document.customer(),
        .number = document.number(),
        .total = document.total(),
        .igv = document.igv(),
        .taxable = document.taxable(),
        .igvRate = document.igvRate(),
        .issueDate = document.issueDate(),
        .hash = document.hash(),
        .qrText = std::nullopt,
        .message = document.message(),
        .replacedBy = replacedBy ? std::move(replacedBy) : document.replacedBy(),
        .voidMode = voidMode,
        .voidState = std::move(voidState),
        .voidMessage = std::nullopt,
        .isTest = document.isTest(),
    });
}

QCoro::Task<std::optional<QList<ElectronicDocument>>> PosData::requestVoidDocuments(ClosedSale sale) {
    const std::optional<ElectronicDocument> current = sale.currentDocument();
    const std::optional<FiscalVoidMode> mode = sale.receipt().fiscalVoidMode();
    if (!current || !current->isPrintable() || !mode) {
        co_return std::nullopt;
    }
    const bool withdrawal = *mode == FiscalVoidMode::withdrawal;
    const ElectronicDocument undone =
        _demoCopy(*current, withdrawal ? ElectronicDocumentStatus::voided : current->status(), mode,
                  QStringLiteral("done"));
    QList<ElectronicDocument> documents;
    for (const ElectronicDocument& document : sale.documents()) {
        documents.append(document.id() == current->id() ? undone : document);
    }
    if (!withdrawal) {
        const QDateTime now = clock()->now();
        const bool factura = current->kind() == ElectronicDocumentKind::factura;
        documents.append(ElectronicDocument({
            .id = newId(),
            .receiptId = sale.receipt().id(),
            .ticketId = sale.ticket().id(),
            .kind = ElectronicDocumentKind::creditNote,
            .status = ElectronicDocumentStatus::accepted,
            .createdAt = now,
            .referenceId = current->id(),
            .customer = current->customer(),
            .number = factura ? QStringLiteral("FC01-1") : QStringLiteral("BC01-1"),
            .total = current->total(),
            .igv = current->igv(),
            .taxable = current->taxable(),
            .igvRate = current->igvRate(),
            .issueDate = now,
            .isTest = current->isTest(),
        }));
    }
    co_return documents;
}

} // namespace tepali
