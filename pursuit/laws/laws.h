#ifndef PURSUIT_LAWS_LAWS_H
#define PURSUIT_LAWS_LAWS_H

// Every guidance law and target motion the engines run: one line each.
#include "leadlaw.h"
#include "pnlaw.h"

#include "../targets/drifttarget.h"
#include "../targets/jinktarget.h"
#include "../targets/weavetarget.h"

#endif // PURSUIT_LAWS_LAWS_H
