/*
 * The gate needs no ticking from outside: a flag and a few clock readings hold its state, and a
 * missing answer becomes a failure only when Begin asks for the next request.
 */
#include "mediation/adapters/request_gate.h"

#include <algorithm>

#include "engine/time.h"

namespace LumoraInteractive::Coinwell {
namespace {

double Now() { return engine::Time::unscaledTimeAsDouble; }

}  // namespace

void RequestGate::ExpireUnanswered() {
  // The pause counts from this check, not from the moment the timeout ran out.
  if (inFlight_ && Now() - sentAt_ >= kAnswerTimeout) Failed();
}

bool RequestGate::Begin() {
  ExpireUnanswered();
  if (inFlight_ || Now() < notBefore_) return false;
  Sent();
  return true;
}

void RequestGate::Sent() {
  inFlight_ = true;
  sentAt_ = Now();
}

void RequestGate::Succeeded() {
  inFlight_ = false;
  notBefore_ = 0.0;
  pause_ = kFirstPause;
}

void RequestGate::Failed() {
  inFlight_ = false;
  notBefore_ = Now() + pause_;
  pause_ = std::min(pause_ * 2.0, kLongestPause);
}

void RequestGate::Dropped() { inFlight_ = false; }

bool RequestGate::inFlight() const { return inFlight_ && Now() - sentAt_ < kAnswerTimeout; }

}  // namespace LumoraInteractive::Coinwell
