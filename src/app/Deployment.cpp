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
    if (const Path keys = top.GetPath("keyFile"); !keys.empty()) {
        if (!Files::IsFile(keys))
            top.Fail("keyFile", "names no file");
        deployment.Keys = KeyFile::Load(keys);
    }
    return deployment;
}

void Deployment::Apply() const
{
    Http::SetExtraTrustRoot(ExtraTrustRoot);
    KeyFile::Install(Keys);
}

} // namespace qel
