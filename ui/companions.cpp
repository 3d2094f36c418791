#include "ui/companions.h"

namespace app {
namespace {
tk::ProgramId g_redFilter = 0;
}  // namespace

void StartMoonPhases() { tk::RunProgram(kMoonPhasesProgram, false); }

void OpenProjectWebPage() { tk::OpenDocument(kProjectWebPage); }

void StartRedFilter() {
  if (g_redFilter != 0) return;
  g_redFilter = tk::RunProgram(kRedFilterProgram, true);
}

void StopRedFilter() {
  if (g_redFilter == 0) return;
  tk::TerminateProgram(g_redFilter);
  g_redFilter = 0;
}

tk::ProgramId RedFilterProgram() { return g_redFilter; }

void ForgetRedFilter() { g_redFilter = 0; }

}  // namespace app
