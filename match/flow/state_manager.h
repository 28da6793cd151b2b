#pragma once

#include <memory>
#include <set>
#include <string>

#include "engine/rx/disposable.h"
#include "engine/rx/subject.h"
#include "framework/core/singleton_behaviour.h"

// The app-wide state machine: fourteen fixed states, a fixed table of shifts between them, and the streams that
// fire on entering and leaving a state and, while it is current, on every frame, physics step and late frame.
// A shift is synchronous: one requested by a subscriber happens at once, nested inside the running notification.
// Features subscribe to the streams they care about and keep the subscriptions in a CompositeDisposable they own,
// so the subscription ends with them.
class StateManager : public SingletonBehaviour<StateManager> {
public:
    class State {
    public:
        explicit State(std::string name);
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        const std::string& Name() const { return name; }
        engine::rx::Observable<engine::rx::Unit> OnStart() const { return streams->start.AsObservable(); }
        engine::rx::Observable<engine::rx::Unit> OnEnd() const { return streams->end.AsObservable(); }
        engine::rx::Observable<engine::rx::Unit> OnUpdate() const { return streams->update.AsObservable(); }
        engine::rx::Observable<engine::rx::Unit> OnPhysicsStep() const { return streams->physicsStep.AsObservable(); }
        engine::rx::Observable<engine::rx::Unit> OnLateFrame() const { return streams->lateFrame.AsObservable(); }

        // a > b: a may shift to b. a < b: b may shift to a. The result means nothing.
        friend bool operator>(State& a, State& b);
        friend bool operator<(State& a, State& b);

        // Shifts from this state, which must be the current one, to next when the table allows it.
        void ShiftTo(State& next);

    private:
        friend class StateManager;
        struct Streams {
            engine::rx::Subject<engine::rx::Unit> start;
            engine::rx::Subject<engine::rx::Unit> end;
            engine::rx::Subject<engine::rx::Unit> update;
            engine::rx::Subject<engine::rx::Unit> physicsStep;
            engine::rx::Subject<engine::rx::Unit> lateFrame;
        };

        bool CanShiftTo(State& next) const { return nextStates.count(&next) > 0; }
        void FireUpdate() { streams->update.OnNext(); }
        void FirePhysicsStep() { streams->physicsStep.OnNext(); }
        void FireLateFrame() { streams->lateFrame.OnNext(); }

        std::string name;
        std::unique_ptr<Streams> streams;
        std::set<State*> nextStates;
    };

    static inline State Init{"Init"};
    static inline State Title{"Title"};
    static inline State SkinUI{"Skin"};
    static inline State SettingUI{"Setting"};
    static inline State StatisticsUI{"Statistics"};
    static inline State TournamentUI{"TournamentUI"};
    static inline State Matching{"Matching"};
    static inline State CountDown{"CountDown"};
    static inline State Game{"Game"};
    static inline State LosePlayer{"Lose"};
    static inline State Success{"Success"};
    static inline State Result{"Result"};
    static inline State RouletteUI{"Roulette"};
    static inline State Back{"Back"};

    // The current state; none until the component wakes.
    static State* Current() { return current; }
    void ShiftTo(State& next);
    bool NowStateIs(const State& state) const { return current == &state; }

    // Drops every subscriber of every state, the table and the current state, as at the start of the process.
    // Tests call it between cases; the game never does.
    static void ResetForTests();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    void AwakeValidly() override;

private:
    static void DeclareTransitions();
    static void OfferRating();

    static inline State* current = nullptr;
    engine::rx::CompositeDisposable subscriptions;
};
