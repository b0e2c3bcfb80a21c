#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "apps/tepali_pos/common/pos_dialog.h"
#include "tepali_core/catalog/catalog_tab.h"

class QLabel;
class QLineEdit;

namespace tepali {

/// Asks the name of a new quick tab ("Nueva pestaña"), proposing "Rápidos" wholly selected while
/// no tab bears that name. "Crear" or Enter answers the cleaned name, or shows why it is refused
/// under the field; "Cancelar", Escape or a click outside answer nothing.
class NewTabDialog : public PosDialog {
    Q_OBJECT
public:
    NewTabDialog(QWidget* context, QList<CatalogTab> tabs);

    const std::optional<QString>& outcome() const { return m_outcome; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void create();

    QList<CatalogTab> m_tabs;
    std::optional<QString> m_outcome;
    QLineEdit* m_name;
    QLabel* m_error;
};

} // namespace tepali
