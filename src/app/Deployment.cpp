#include "app/Deployment.h"

#include "app/DeploymentSection.h"
#include "platform/Files.h"
#include "platform/Http.h"

namespace qel {

Deployment Deployment::Load(const Path& file)
{
    const DeploymentSection top = DeploymentSection::Open(file);
    Deployment deployment;
    deployment.ExtraTrustRoot = top.GetPath("extraTrustRoot");
    if (!deployment.ExtraTrustRoot.empty() && !Files::IsFile(deployment.ExtraTrustRoot))
        top.Fail("extraTrustRoot", "names no file");
    const DeploymentSection delivery = top.Section("delivery");
    deployment.Delivery = {.PatchServer = delivery.Get<std::string>("patchServer"),
                           .AndroidStoreUrl = delivery.Get<std::string>("androidStoreUrl", ""),
                           .IosStoreUrl = delivery.Get<std::string>("iosStoreUrl", "")};
    if (!deployment.Delivery.PatchServer.starts_with("http://") &&
        !deployment.Delivery.PatchServer.starts_with("https://"))
        delivery.Fail("patchServer", "must start with http:// or https://");
    if (deployment.Delivery.PatchServer.ends_with('/'))
        delivery.Fail("patchServer", "must not end with /");
    return deployment;
}

void Deployment::Apply() const
{
    Http::SetExtraTrustRoot(ExtraTrustRoot);
    DeliveryConfig::Set(Delivery);
}

} // namespace qel
