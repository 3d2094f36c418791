// SPDX-License-Identifier: GPL-3.0-or-later
// Companion programs, documents and web addresses, behind a replaceable interface.
#pragma once
#include <cstdint>
#include <string>

namespace tk {

using ProgramId = std::int64_t;  // 0 for none

class Programs {
 public:
  virtual ~Programs() = default;
  // Starts a program by bare name, detached, without a shell and without
  // arguments. With keep, returns a handle for Terminate; 0 when not started.
  // Without keep, returns 1 on success and 0 on failure.
  virtual ProgramId Run(const std::string& name, bool keep) = 0;
  // Opens a document or web address with the desktop's associated application.
  virtual bool Open(const std::string& target) = 0;
  // Asks a kept program to end and releases its handle.
  virtual void Terminate(ProgramId program) = 0;
};

Programs& CurrentPrograms();
void SetPrograms(Programs* programs);  // nullptr restores the real ones; not owned

ProgramId RunProgram(const std::string& name, bool keep);
bool OpenDocument(const std::string& target);
void TerminateProgram(ProgramId program);

}  // namespace tk
