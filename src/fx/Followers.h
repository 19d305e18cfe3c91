#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace qel {

class SceneObject;

/// Components that follow a body, found by the body without a walk of the scene: each one joins when it starts
/// following and leaves when it goes. A body is known by its address only, so that an entry outlives nothing: what
/// is found is checked against what it follows now. Main thread only.
template <class Follower>
class Followers {
public:
    void Join(const SceneObject& body, Follower& follower) { _byBody[&body].push_back(&follower); }
    void Leave(const SceneObject& body, Follower& follower)
    {
        const auto found = _byBody.find(&body);
        if (found == _byBody.end())
            return;
        std::erase(found->second, &follower);
        if (found->second.empty())
            _byBody.erase(found);
    }
    /// Those that joined under `body`, a copy; the caller checks what each follows now.
    std::vector<Follower*> Of(const SceneObject& body) const
    {
        const auto found = _byBody.find(&body);
        return found == _byBody.end() ? std::vector<Follower*>{} : found->second;
    }

private:
    std::unordered_map<const SceneObject*, std::vector<Follower*>> _byBody;
};

} // namespace qel
