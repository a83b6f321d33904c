/*
 * Checks how BrainExpressionModel delivers notifications to its listeners. Each event should reach
 * each registered listener once, in registration order, and null or duplicate registrations should
 * be ignored. Delivery should also survive listeners that join, leave, remove data sets or delete
 * the model from inside a callback. Each test uses RecordingListener::react to change the model
 * during delivery, then compares the listeners' logs.
 */
#include "ModelFixture.h"

#include "atlas/Atlas.h"
#include "data/BrainExpressionModel.h"
#include "data/GeneExpression.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

using ModelListenersTest = ModelTest;

TEST_F(ModelListenersTest, ListenersAreToldOnceEachInRegistrationOrder)
{
    BrainExpressionModel model(OpenAtlas("Model Brain"));
    std::vector<std::string> calls;
    RecordingListener a;
    RecordingListener b;
    a.react = [&](int, BrainExpressionModel*, int) { calls.push_back("a"); };
    b.react = [&](int, BrainExpressionModel* told, int) {
        calls.push_back("b");
        EXPECT_EQ(told, &model);
    };
    model.AddListener(&a);
    // Neither the null entry nor the second registration of a may add a call: the check below
    // expects a then b, once each.
    model.AddListener(nullptr);
    model.AddListener(&b);
    model.AddListener(&a);
    model.RequestRefresh();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    EXPECT_THAT(a.events, ElementsAre(ModelEvent{kEventRefreshRequested, 0}));

    // Removing null and removing a twice must both be harmless; only b is left, so the next
    // notification appends a single "b".
    model.RemoveListener(nullptr);
    model.RemoveListener(&a);
    model.RemoveListener(&a);
    model.NotifyListeners(kEventRotationChanged, 7);
    EXPECT_THAT(calls, ElementsAre("a", "b", "b"));
    EXPECT_THAT(b.events.back(), (ModelEvent{kEventRotationChanged, 7}));
}

TEST_F(ModelListenersTest, ListenersMayJoinAndLeaveWhileTheyAreTold)
{
    BrainExpressionModel model(OpenAtlas("Model Brain"));
    RecordingListener joiner;
    RecordingListener leaver;
    RecordingListener skipped;
    RecordingListener host;
    // During the refresh, host changes the list before the outer delivery reaches anyone else.
    // skipped is removed before its turn and so sees nothing. host has also removed itself, so it
    // misses the nested event.
    host.react = [&](int event, BrainExpressionModel* told, int) {
        if (event != kEventRefreshRequested)
            return;
        told->AddListener(&joiner);
        told->RemoveListener(&host);
        told->RemoveListener(&skipped);
        // Told at once, before the outer delivery reaches the others.
        told->NotifyListeners(kEventOriginChanged, 0);
    };
    leaver.react = [&](int event, BrainExpressionModel* told, int) {
        if (event == kEventRefreshRequested)
            told->RemoveListener(&leaver);
    };
    model.AddListener(&host);
    model.AddListener(&skipped);
    model.AddListener(&leaver);
    model.RequestRefresh();

    EXPECT_THAT(host.events, ElementsAre(ModelEvent{kEventRefreshRequested, 0}));
    EXPECT_TRUE(skipped.events.empty());
    // leaver gets the nested origin event first because host sends it while leaver is still
    // listed. The refresh comes after that, and on it leaver removes itself.
    EXPECT_THAT(leaver.events, ElementsAre(ModelEvent{kEventOriginChanged, 0}, ModelEvent{kEventRefreshRequested, 0}));
    // Joined during the delivery: told of the nested event and, walking the
    // live list, of the outer one too.
    EXPECT_THAT(joiner.events, ElementsAre(ModelEvent{kEventOriginChanged, 0}, ModelEvent{kEventRefreshRequested, 0}));

    // Only joiner is still listed, so it goes from 2 to 3 events while leaver stays at 2 and host
    // at 1.
    model.RequestRefresh();
    EXPECT_EQ(joiner.events.size(), 3u);
    EXPECT_EQ(leaver.events.size(), 2u);
    EXPECT_EQ(host.events.size(), 1u);
}

TEST_F(ModelListenersTest, AListenerMayDeleteTheModelWhileItIsTold)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    struct Case
    {
        const char* name;
        int deletingEvent;
        std::function<void(BrainExpressionModel&)> call;
    };
    // Each case names an operation and the event on which the listener deletes the model
    // mid-delivery.
    const std::vector<Case> cases = {
        {"removing a data set", kEventGeneRemoved, [](BrainExpressionModel& m) { m.RemoveGene(0); }},
        {"the first step of a reset", kEventCuttingPlaneMoved, [](BrainExpressionModel& m) { m.ResetView(); }},
        {"the seed shown by a probe", kEventSeedChanged,
         [](BrainExpressionModel& m) {
             GeneExpression* dataSet = m.GetGene(0);
             m.SetProbe(dataSet, m.GetAtlas()->GetSpace(0), &dataSet->GetExpressors(nullptr)->front(), true);
         }},
        {"the colour mode's range", kEventGeneColorModeChanged, [](BrainExpressionModel& m) { m.SetGeneColorMode(3, true); }},
        {"a default selection", kEventAtlasStructuresChanged,
         [](BrainExpressionModel& m) { m.SelectDefaultStructures(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Allocated on the heap because the deleting listener frees it with delete inside its
        // callback.
        auto* model = new BrainExpressionModel(atlas);
        auto dataSet = MakeDataSet(atlas->GetSpace(0), 1);
        AddPoint(*dataSet, atlas->GetSpace(0), 3, 4, 5);
        model->AddGene(dataSet, false);
        // Moves a clipping bound off its default so the reset case has a bound to move and reports
        // the cutting-plane event.
        model->SetCuttingPlane(1, 0.3f, true, false);
        RecordingListener deleter;
        RecordingListener later;
        deleter.react = [&](int event, BrainExpressionModel* told, int) {
            if (event == c.deletingEvent)
                delete told;
        };
        model->AddListener(&deleter);
        model->AddListener(&later);
        BrainExpressionModel* doomed = model;
        c.call(*doomed);
        // The deleting event must be the last one deleter saw. later, registered after it, must be
        // one event short, so delivery stops once the model is gone.
        ASSERT_FALSE(deleter.events.empty());
        EXPECT_EQ(deleter.events.back().event, c.deletingEvent);
        EXPECT_EQ(later.events.size(), deleter.events.size() - 1);
    }
}

TEST_F(ModelListenersTest, ListenersMayRemoveDataSetsWhileTheyAreTold)
{
    Atlas* atlas = OpenAtlas("Model Brain");
    BrainExpressionModel model(atlas);
    auto first = MakeDataSet(atlas->GetSpace(0), 1);
    auto second = MakeDataSet(atlas->GetSpace(0), 2);
    auto third = MakeDataSet(atlas->GetSpace(0), 3);
    model.AddGene(first, false);
    model.AddGene(second, false);
    // The second data set is made current, so removing it must also clear the current data set.
    model.SetCurrentGene(second.get(), false);

    // Told that the second goes, a listener removes the first: the second
    // must still be the one that leaves.
    RecordingListener remover;
    remover.react = [&](int event, BrainExpressionModel* told, int param) {
        if (event == kEventGeneRemoved && param == 1)
            told->RemoveGene(0);
    };
    model.AddListener(&remover);
    model.RemoveGene(1);
    EXPECT_EQ(model.GetGeneCount(), 0);
    EXPECT_EQ(model.GetCurrentGene(), nullptr);
    // Order: the announced removal of index 1, the nested removal of index 0 it triggers, then the
    // current data set cleared, leaving a count of 0.
    EXPECT_THAT(remover.events, ElementsAre(ModelEvent{kEventGeneRemoved, 1}, ModelEvent{kEventGeneRemoved, 0},
                                            ModelEvent{kEventCurrentGeneChanged, 0}));

    // A listener that takes back a data set as soon as it arrives.
    remover.react = [](int event, BrainExpressionModel* told, int param) {
        if (event == kEventGeneAdded)
            told->RemoveGene(param);
    };
    // AddGene still reports success although the listener removed the data set at once. A
    // use_count of 1 shows the model kept no reference to it.
    EXPECT_TRUE(model.AddGene(third, false));
    EXPECT_EQ(model.GetGeneCount(), 0);
    EXPECT_EQ(third.use_count(), 1);
}

}
