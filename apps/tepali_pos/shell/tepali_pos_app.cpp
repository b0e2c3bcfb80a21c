#include "apps/tepali_pos/shell/tepali_pos_app.h"

#include <QVBoxLayout>

#include "apps/tepali_pos/shell/pos_flow.h"
#include "apps/tepali_pos/data/demo/demo_backend.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "apps/tepali_pos/orders/qr/qr_alarm.h"

namespace tepali {

TepaliPosApp::TepaliPosApp(QWidget* parent)
    : QWidget(parent)
    , m_data(std::make_unique<PosData>(std::make_unique<DemoBackend>()))
    , m_alarm(std::make_unique<ChannelQrAlarm>())
    , m_flow(new PosFlow(*m_data, *m_alarm)) {
    setWindowTitle(QStringLiteral("Tepali POS"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_flow);
}

TepaliPosApp::~TepaliPosApp() {
    // The pages listen to the model and may ring the alarm: they go first.
    delete m_flow;
    m_alarm->stop();
    m_data->dispose();
}

} // namespace tepali
