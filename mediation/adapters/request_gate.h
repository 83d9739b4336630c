#pragma once
// RequestGate: what stands between an adapter and its network for one format. At most one request is
// in flight; after a request that brought no ad the next one waits, 1 s at first and twice as long
// after each further failure, up to 60 s; an answer with an ad ends the waiting.
//
// Ready tests run on every walk of the mediator, many times a second. Without the gate a network that
// fails (or never answers) would be asked again on each of them: set-ups re-run, loads restarted before
// they can finish, work piling up inside the SDK.
//
// Time is the engine's real (unscaled) time, the clock the SDKs load by: ads are asked for on the pause
// screen and behind the consent dialogue, where game time all but stands still.
//
// Some networks never say that a load found nothing. A request left unanswered for kAnswerTimeout
// counts as a failure, so such a network is asked again (after its pause) instead of never again.

namespace LumoraInteractive::Coinwell {

class RequestGate {
 public:
  static constexpr double kFirstPause = 1.0;      // seconds after the first failure
  static constexpr double kLongestPause = 60.0;   // the pause stops doubling here
  static constexpr double kAnswerTimeout = 15.0;  // an unanswered request counts as failed after this

  // Whether a request may go out now. When it may, the gate counts it as in flight until Succeeded,
  // Failed or Dropped.
  [[nodiscard]] bool Begin();
  // A request that goes out whatever the gate says (the network's start-up): counted as in flight.
  void Sent();
  // The network answered with an ad: the pause goes back to its first length.
  void Succeeded();
  // The network answered without an ad: the next request waits for the pause, which then doubles.
  void Failed();
  // The request went away unanswered through the game's own doing (its ad was disposed, the set-up
  // started over): a new one may go out at once, the pause unchanged.
  void Dropped();

  [[nodiscard]] bool inFlight() const;
  [[nodiscard]] double pause() const { return pause_; }  // the wait the next failure will set

 private:
  void ExpireUnanswered();

  bool inFlight_ = false;
  double sentAt_ = 0.0;
  double notBefore_ = 0.0;
  double pause_ = kFirstPause;
};

}  // namespace LumoraInteractive::Coinwell
