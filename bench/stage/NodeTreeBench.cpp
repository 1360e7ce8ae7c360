// World transforms of a 10,000-node tree: the draw walk (each node's local
// transform concatenated onto its parent's, as visit does), the same after
// every node moved (local transforms rebuilt), and asking every leaf for its
// node-to-world transform on its own (a walk up to the root per leaf).
#include <benchmark/benchmark.h>

#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"

namespace {

struct Tree {
    stage::RefPtr<stage::Node> root;
    std::vector<stage::Node*> nodes;
    std::vector<stage::Node*> leaves;
};

// Ten children per node, four levels below the root: 10,000 leaves.
Tree buildTree() {
    Tree tree;
    tree.root = stage::Node::create();
    std::vector<stage::Node*> level{tree.root.get()};
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<stage::Node*> next;
        for (stage::Node* parent : level) {
            for (int i = 0; i < 10; ++i) {
                stage::Node* child = stage::Node::create();
                child->setContentSize(stage::Size(20, 20));
                child->setAnchorPoint(stage::Point(0.5f, 0.5f));
                child->setPosition(static_cast<float>(i * 7), static_cast<float>(depth * 5));
                child->setRotation(static_cast<float>(i * 3));
                child->setScale(0.9f);
                parent->addChild(child);
                next.push_back(child);
                tree.nodes.push_back(child);
            }
        }
        level.swap(next);
    }
    tree.leaves = level;
    stage::AutoreleasePool::getInstance()->drain();
    return tree;
}

void BM_VisitWorldTransforms(benchmark::State& state) {
    Tree tree = buildTree();
    for (auto _ : state) {
        tree.root->visit(nullptr, stage::AffineTransform::IDENTITY);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.nodes.size()));
}

void BM_VisitAfterEveryNodeMoved(benchmark::State& state) {
    Tree tree = buildTree();
    float offset = 0;
    for (auto _ : state) {
        offset += 1;
        for (stage::Node* node : tree.nodes) node->setPositionX(offset);
        tree.root->visit(nullptr, stage::AffineTransform::IDENTITY);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.nodes.size()));
}

void BM_LeafNodeToWorld(benchmark::State& state) {
    Tree tree = buildTree();
    for (auto _ : state) {
        for (stage::Node* leaf : tree.leaves) {
            stage::AffineTransform t = leaf->getNodeToWorldTransform();
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tree.leaves.size()));
}

}  // namespace

BENCHMARK(BM_VisitWorldTransforms);
BENCHMARK(BM_VisitAfterEveryNodeMoved);
BENCHMARK(BM_LeafNodeToWorld);
