// What a test that needs the fault seam (host/fault_seam.h) says in a build
// without it (VFEDIT_FAULT_SEAM off): it is listed as skipped for this
// reason, never dropped unseen.
#pragma once

inline constexpr const char *WithoutFaultSeam =
    "needs the fault seam, which this build leaves out (VFEDIT_FAULT_SEAM=ON puts it in)";
