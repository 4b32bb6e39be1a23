// The phone's side of the subsystems: the status watchers behind the status bar (icons, signal,
// operator, battery, clock) and the telephony lines whose calls pause and resume the music.
#include "app/AppState.h"
#include "app/PlayerWindow.h"
#include "app/Subsystems.h"
#include "device/BatteryStatus.h"
#include "device/CallTracker.h"
#include "device/OperatorName.h"
#include "device/StatusClock.h"
#include "device/StatusReading.h"
#include "device/TelephonyLines.h"
#include "ui/StatusBarPictures.h"

namespace mivo {

// ---- Start-up and shutdown ----

// The state values are read once; from then on their changes arrive as notices.
void Subsystems::ReadSystemStatus() {
  platform::SystemState& state = app_.device.State();
  mivo::ReadSystemStatus(app_.status, state);
  state.StartNotices(app_.device.Windows(), app_.process.mainWindow);
}

void Subsystems::RefreshClockText() {
  mivo::RefreshClockText(app_.status, app_.device.Time(), app_.settings.TimeFormat,
                         app_.device.Properties().timePicture, *this);
}

void Subsystems::ReadBatteryAndOperator() {
  ReadBatteryAtStart(app_.status, app_.device.Power());
  ReadOperator();
}

void Subsystems::InitTelephony() { mivo::InitTelephony(app_.phone, app_.device.Phone(), *this, app_.device.Time()); }

void Subsystems::CloseTelephony() { ShutdownTelephony(app_.phone, app_.device.Phone()); }

// ---- The status watchers ----

void Subsystems::ReadOperator() { mivo::ReadOperator(app_.status, app_.device.State(), app_.strings, *this); }

void Subsystems::ReadRingerProfile() { mivo::ReadRingerProfile(app_.status, app_.device.State()); }

OperatorLogo Subsystems::LoadOperatorLogo(std::u16string_view operatorName) {
  return LoadStatusBarLogo(app_.presentation, app_.device, operatorName);
}

void Subsystems::ShowOperator() { ShowStatusBarOperator(app_.presentation, app_.status); }

void Subsystems::ShowClockText() { ShowStatusBarClock(app_.presentation, app_.status); }

// ---- Calls ----

void Subsystems::MinimizePlayer() { mivo::MinimizePlayer(app_); }

void Subsystems::OnLineEvent(uint32_t device, uint32_t message, uintptr_t param1, uintptr_t, uintptr_t) {
  CallTracker tracker(app_.phone, app_.settings, *this, app_.device.Phone(), app_.device.Windows(),
                      app_.process.mainWindow);
  tracker.OnLineEvent(device, message, param1);
}

}  // namespace mivo
