#pragma once
// Records for the developer tools' signal window: which class made a signal and
// which callbacks listen to it. Nothing in the game fills them on its own.
#include <string>
#include <vector>

struct TarvelSignalCallbackDebugData {
    const void* signal = nullptr;
    const void* callback = nullptr;
    std::string className;
    int classLine = 0;
};

struct TarvelSignalDebugData {
    TarvelSignalDebugData() = default;
    TarvelSignalDebugData(const void* signal, std::string className, int classLine)
        : signal(signal), className(std::move(className)), classLine(classLine) {}

    const void* signal = nullptr;
    std::string className;
    int classLine = 0;
    std::vector<TarvelSignalCallbackDebugData> callbackDebug;
};
