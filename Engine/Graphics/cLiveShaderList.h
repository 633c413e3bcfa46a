#pragma once

#include <Results/Results.h>

#include <cstddef>
#include <vector>

namespace tevrak::Graphics
{
    class cShader;

    // Every shader that exists, in creation order. A shader's last release may come from either thread.
    class cLiveShaderList
    {
    public:
        cResult Add(cShader* shader);
        void Remove(const cShader* shader);
        size_t GetCount();

        // A shader still alive when the program ends means a reference was lost somewhere, and the process must
        // not pretend that it ended cleanly: this logs so and ends the process abnormally at once.
        void CheckThatNoneIsAlive();

    private:
        std::vector<cShader*> m_shaders;
    };
}
