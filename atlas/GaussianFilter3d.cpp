#include "atlas/GaussianFilter3d.h"

#include "atlas/ApplyGaussian.h"
#include "atlas/GaussianKernel.h"
#include "atlas/VoxelCount.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

int WorkerCount(int requested)
{
    if (requested > 0)
        return requested;
    int processors = static_cast<int>(std::thread::hardware_concurrency());
    return processors > 0 ? processors : 1;
}

// Gives each worker a contiguous share of the slabs, the shares differing by
// at most one slab, and waits for all of them. Workers never write outside
// their own slabs, so the split does not change the result.
template <class Pass>
void RunOnWorkers(Pass pass, int threadCount)
{
    std::ptrdiff_t workers = std::min<std::ptrdiff_t>(WorkerCount(threadCount), pass.slabCount);
    if (workers <= 1) {
        pass.firstSlab = 0;
        pass.endSlab = pass.slabCount;
        pass();
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(workers));
    for (std::ptrdiff_t t = 0; t < workers; ++t) {
        Pass share = pass;
        share.firstSlab = pass.slabCount * t / workers;
        share.endSlab = pass.slabCount * (t + 1) / workers;
        threads.emplace_back([share, &failure, &failureLock] {
            try {
                share();
            } catch (...) {
                std::lock_guard<std::mutex> guard(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

}

void RunGaussianPass(const unsigned char* source, unsigned char* destination, std::ptrdiff_t lineLength,
                     std::ptrdiff_t lineCount, std::ptrdiff_t slabCount, std::ptrdiff_t stride,
                     std::ptrdiff_t lineStride, std::ptrdiff_t slabStride, int scale, int threadCount)
{
    GetGaussianKernel(scale);
    GaussianPass pass{lineLength, lineCount, slabCount, stride, lineStride, slabStride, scale, 0, 0};
    RunOnWorkers(ApplyGaussian{pass, source, destination}, threadCount);
}

void RunGaussianPassInPlace(unsigned char* data, std::ptrdiff_t lineLength, std::ptrdiff_t lineCount,
                            std::ptrdiff_t slabCount, std::ptrdiff_t stride, std::ptrdiff_t lineStride,
                            std::ptrdiff_t slabStride, int scale, int threadCount)
{
    GetGaussianKernel(scale);
    GaussianPass pass{lineLength, lineCount, slabCount, stride, lineStride, slabStride, scale, 0, 0};
    RunOnWorkers(ApplyGaussianInPlace{pass, data}, threadCount);
}

void GaussianFilter3d(const unsigned char* source, const unsigned dims[3], std::vector<unsigned char>* out, int scale,
                      int threadCount)
{
    GetGaussianKernel(scale);
    out->resize(CheckedVoxelCount(dims, 1));
    std::ptrdiff_t dimX = dims[0];
    std::ptrdiff_t dimY = dims[1];
    std::ptrdiff_t dimZ = dims[2];
    std::ptrdiff_t planeSize = dimX * dimY;
    unsigned char* volume = out->data();
    RunGaussianPass(source, volume, dimX, dimY, dimZ, 1, dimX, planeSize, scale, threadCount);
    RunGaussianPassInPlace(volume, dimY, dimX, dimZ, dimX, 1, planeSize, scale, threadCount);
    RunGaussianPassInPlace(volume, dimZ, dimX, dimY, planeSize, 1, dimX, scale, threadCount);
}
