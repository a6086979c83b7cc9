// GEOPlaceSrvRequest and IsGEOPlaceSrvOpened: one probe of the maker's geo service per language
// group and process, on a thread of its own that reports through atomic flags only.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <cwchar>
#include <memory>
#include <mutex>

#include "CGeoPlace.h"
#include "CMultiLanguage.h"
#include "QueryServerRequest.h"
#include "private/GeoServiceProbe.h"

namespace {

struct ProbeGroup {
  constexpr explicit ProbeGroup(const char* p) : path(p) {}
  const char* const path;  // below the probe address
  std::atomic<bool> started{false};
  std::atomic<bool> open{true};
  std::atomic<bool> cancelled{false};
  std::unique_ptr<QThread> thread;  // under ProbeThreads::m_mutex
};

// The probe threads are joined before what they use goes away: when the application object is
// destroyed (a post routine), and at the latest when the library unloads.
class ProbeThreads {
 public:
  ~ProbeThreads() { Stop(); }

  ProbeGroup& Group(bool chinese) { return chinese ? m_chinese : m_other; }

  void Start(ProbeGroup& group, const QString& address) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ProbeGroup* g = &group;
    group.thread.reset(QThread::create([g, address] {
      const QString answer = QueryServerRequest(address, CGeoPlace::kRequestTimeLimitMs);
      // A probe ended because the process ends has no answer.
      if (!g->cancelled.load())
        g->open.store(answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
    }));
    group.thread->start();
    // The list of post routines is emptied when they run; one entry per probe is enough.
    qAddPostRoutine(&jxgeo::StopGeoProbes);
  }

  bool Wait(int timeoutMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const QDeadlineTimer deadline(timeoutMs);
    for (ProbeGroup* g : {&m_chinese, &m_other})
      if (g->thread && !g->thread->wait(deadline)) return false;
    return true;
  }

  void Stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (ProbeGroup* g : {&m_chinese, &m_other}) {
      if (!g->thread) continue;
      if (!g->thread->isFinished()) {
        g->cancelled.store(true);
        g->thread->quit();  // ends the request's event loop at once
      }
      g->thread->wait();
      g->thread.reset();
    }
  }

 private:
  std::mutex m_mutex;
  ProbeGroup m_chinese{"/Glimmora/GEOPlaceSrvCN"};
  ProbeGroup m_other{"/Glimmora/GEOPlaceSrv"};
};

ProbeThreads gProbes;

ProbeGroup& CurrentGroup() {
  return gProbes.Group(std::wcsstr(gMultiLanguage.GetLanguageName(false), L"Chinese") != nullptr);
}

}  // namespace

namespace jxgeo {

bool WaitForGeoProbes(int timeoutMs) { return gProbes.Wait(timeoutMs); }
void StopGeoProbes() { gProbes.Stop(); }

}  // namespace jxgeo

void GEOPlaceSrvRequest() {
  ProbeGroup& group = CurrentGroup();
  if (group.started.exchange(true)) return;
  const QString base = CGeoPlace::GetSetting(JX_GEO_PROBE_ADDRESS);
  if (base.isEmpty()) {
    group.open.store(false);  // nobody to ask: as a failed probe
    return;
  }
  gProbes.Start(group, base + QLatin1String(group.path));
}

bool IsGEOPlaceSrvOpened() { return CurrentGroup().open.load(); }
