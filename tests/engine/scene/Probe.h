/*
 * Test doubles that turn what the engine does to a scene into plain data a test can compare. Nodes
 * and a scene append a line to a list owned by the test when a hook runs, a drawing node appends
 * its name, and a canvas stores the polygons and texts it is given. The nodes hold the list by raw
 * pointer, set in create() after construction, so the list must outlive them. In each journaling
 * hook the line is written before the base class method runs, so the journal reads in call order.
 */
#pragma once

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <string>
#include <vector>

// A node that writes its lifecycle hooks into a shared journal ("enter a", "exit b", ...)
// and can run a hook of the test inside onEnter or onExit.
class Probe : public engine::Node {
public:
    static Probe* create(std::string name, std::vector<std::string>* journal) {
        Probe* probe = engine::createAutoreleased<Probe>();
        probe->setName(std::move(name));
        probe->m_journal = journal;
        return probe;
    }
    Probe() = default;

    // An empty function means no hook; both are tested before they are called.
    std::function<void(Probe&)> whenEntering;
    std::function<void(Probe&)> whenExiting;

    void onEnter() override {
        note("enter");
        Node::onEnter();
        // Runs after the base method, so the hook sees a node on which Node::onEnter() has already
        // finished.
        if (whenEntering) {
            whenEntering(*this);
        }
    }
    void onEntryTransitionFinished() override {
        note("entered");
        Node::onEntryTransitionFinished();
    }
    void onExitTransitionStarted() override {
        note("leaving");
        Node::onExitTransitionStarted();
    }
    void onExit() override {
        note("exit");
        // Mirror image of onEnter(): the hook runs before Node::onExit(), while the base class has
        // not yet done its exit work.
        if (whenExiting) {
            whenExiting(*this);
        }
        Node::onExit();
    }

private:
    void note(const char* what) {
        if (m_journal != nullptr) {
            // With the name "a", note("enter") appends "enter a".
            m_journal->push_back(std::string(what) + " " + name());
        }
    }
    std::vector<std::string>* m_journal = nullptr;
};

// A scene that journals its hooks like Probe.
class ProbeScene : public engine::Scene {
public:
    static ProbeScene* create(std::string name, std::vector<std::string>* journal) {
        ProbeScene* scene = engine::createAutoreleased<ProbeScene>();
        scene->setName(std::move(name));
        scene->m_journal = journal;
        return scene;
    }
    ProbeScene() = default;

    void onEnter() override {
        note("enter");
        Scene::onEnter();
    }
    void onEntryTransitionFinished() override {
        note("entered");
        Scene::onEntryTransitionFinished();
    }
    void onExitTransitionStarted() override {
        note("leaving");
        Scene::onExitTransitionStarted();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }

private:
    void note(const char* what) {
        if (m_journal != nullptr) {
            m_journal->push_back(std::string(what) + " " + name());
        }
    }
    std::vector<std::string>* m_journal = nullptr;
};

// A node whose draw() writes its name (and the world position of its origin) to a list.
class Marker : public engine::Node {
public:
    static Marker* create(std::string name, std::vector<std::string>* drawn) {
        Marker* marker = engine::createAutoreleased<Marker>();
        marker->setName(std::move(name));
        marker->m_drawn = drawn;
        return marker;
    }
    Marker() = default;

    void draw(engine::Canvas&, const engine::AffineTransform& nodeToWorld) const override {
        m_drawn->push_back(name());
        lastTransform = nodeToWorld;
    }
    // Mutable because draw() is const; holds the transform of the latest draw only.
    mutable engine::AffineTransform lastTransform;

private:
    std::vector<std::string>* m_drawn = nullptr;
};

// A canvas that records filled polygons and text lines and ignores the rest.
class RecordingCanvas : public engine::Canvas {
public:
    struct Fill {
        std::vector<engine::Vec2> points;
        engine::Color4 color;
    };
    std::vector<Fill> fills;

    void drawImage(const std::string&, const engine::Rect&, const engine::Rect&,
                   const engine::AffineTransform&, engine::Color3, unsigned char, bool,
                   bool) override {}
    void fillPolygon(std::span<const engine::Vec2> points, const engine::AffineTransform&,
                     engine::Color4 color) override {
        // The span does not own its points, so they are copied; the transform is dropped, which
        // leaves the points in the coordinates the caller passed.
        fills.push_back({{points.begin(), points.end()}, color});
    }
    void strokePolygon(std::span<const engine::Vec2>, bool, float, const engine::AffineTransform&,
                       engine::Color4) override {}
    void drawText(std::string_view utf8, float, engine::Vec2, const engine::AffineTransform&,
                  engine::Color4) override {
        // Copied as well: a string_view may point to text that is gone by the time the test looks.
        texts.emplace_back(utf8);
    }
    std::vector<std::string> texts;
    void beginStencil(float) override {}
    void endStencil(bool) override {}
    void popClip() override {}
};
