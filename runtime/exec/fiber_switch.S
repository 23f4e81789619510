/* Context switch for the fiber layer (x86-64 System V).
   The 64-byte context holds rbx, rbp, r12-r15, rsp and the resume address. */
        .text

/* void vxm_fiber_switch(FiberContext* save, const FiberContext* load) */
        .globl  vxm_fiber_switch
        .type   vxm_fiber_switch, @function
        .hidden vxm_fiber_switch
vxm_fiber_switch:
        .cfi_startproc
        endbr64
        leaq    1f(%rip), %rax
        movq    %rbx, 0(%rdi)
        movq    %rbp, 8(%rdi)
        movq    %r12, 16(%rdi)
        movq    %r13, 24(%rdi)
        movq    %r14, 32(%rdi)
        movq    %r15, 40(%rdi)
        movq    %rsp, 48(%rdi)
        movq    %rax, 56(%rdi)
        movq    0(%rsi), %rbx
        movq    8(%rsi), %rbp
        movq    16(%rsi), %r12
        movq    24(%rsi), %r13
        movq    32(%rsi), %r14
        movq    40(%rsi), %r15
        movq    48(%rsi), %rsp
        jmpq    *56(%rsi)
        .globl  vxm_fiber_resume
        .hidden vxm_fiber_resume
vxm_fiber_resume:
1:
        endbr64
        ret
        .cfi_endproc
        .size   vxm_fiber_switch, .-vxm_fiber_switch

/* First resume of a fresh fiber: r12 holds the argument, r13 the function.
   The function never returns; if it does, trap. */
        .globl  vxm_fiber_start
        .type   vxm_fiber_start, @function
        .hidden vxm_fiber_start
vxm_fiber_start:
        .cfi_startproc
        .cfi_undefined rip
        endbr64
        xorl    %ebp, %ebp
        movq    %r12, %rdi
        callq   *%r13
        ud2
        .cfi_endproc
        .size   vxm_fiber_start, .-vxm_fiber_start

        .section .note.GNU-stack,"",@progbits
